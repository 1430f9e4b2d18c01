/*
 * A plain value for one bookmarked verse, with its time and surah name.
 */
#pragma once

#include <QString>
#include <QVector>

struct BookmarkRecord
{
    int surah = 0;
    int ayah = 0;
    QString timestamp; // SQLite timestamp text, UTC
    QString surah_name;
};

using BookmarkRecords = QVector<BookmarkRecord>;
