#pragma once

#include <QString>
#include <QVector>

// One entry of the translation catalogue: a translation (or the transliteration) that ships
// with the program, as the menu and `nurvelo-cli translations` name it.
struct TranslationInfo
{
    QString code; // the package's file name: "en", "ur", ..., "transliteration"
    QString name; // in the language itself: "English", "اردو", "中文"
    QString translator;
    QString source;
    QString licence;
    bool right_to_left = false;
};

using TranslationInfos = QVector<TranslationInfo>;
