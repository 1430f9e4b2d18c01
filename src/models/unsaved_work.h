#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What one window or panel holds that is not stored yet, as the closing question names it:
// the holder ("course \"درس الرحمة\"", "pinned group \"…\"") and its unsaved parts ("title",
// "1 note", "2 removals").
struct UnsavedWork
{
    QString holder;
    QStringList parts;
};

// "1 note", "2 notes": the count with the word for one or for more.
QString counted(int count, const QString &one, const QString &many);

// "title", "title and 1 note", "title, list and 2 notes".
QString joined_parts(const QStringList &parts);

// The holders in order, each as "holder: parts", joined by "; " and beginning with a capital:
// "Course "درس الرحمة": title and 1 note; pinned group "…": 2 removals". Holders without
// parts are left out; the empty text when nothing is unsaved. A holder or part with Arabic in
// it is followed by a left-to-right mark (U+200E), so that the sentence reads in order.
QString unsaved_work_text(const QVector<UnsavedWork> &work);
