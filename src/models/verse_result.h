#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

// One verse row of a result list. Both texts may carry HTML span markup (match highlighting,
// the context marker, the note bullet); rows are painted as rich text.
struct VerseResult
{
    int surah = 0;
    int ayah = 0;
    QString text_simplified;
    QString text_uthmani;
    QString chapter;
    bool is_pinned = false; // set only on rows prepended from the active pinned group
    // The verse's translation while one is shown (matches of a translation search marked as
    // in the texts); empty otherwise.
    QString translation;
};

using VerseResults = QVector<VerseResult>;

Q_DECLARE_METATYPE(VerseResult)
