#pragma once

#include <QString>
#include <QVector>

struct WordRecord
{
    qint64 id = 0;
    QString word;
    QString definition;
    QString created; // SQLite timestamp text, UTC
    QString modified; // SQLite timestamp text, UTC
};

using WordRecords = QVector<WordRecord>;

// What a CSV import reports: rows taken (added or updated) and rows refused.
struct WordImportCounts
{
    int imported = 0;
    int errors = 0;
};
