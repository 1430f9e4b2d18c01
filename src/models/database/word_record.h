#pragma once

#include <QString>
#include <QVector>

#include <functional>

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

// How far a CSV import has come: the rows after the header read so far (taken or refused), and
// the bytes of the file read so far out of its size.
struct WordImportProgress
{
    qint64 rows_read = 0;
    qint64 bytes_read = 0;
    qint64 bytes_total = 0;
};

// Called by a CSV import every few thousand rows and once at the end, between two committed
// batches, so no lock is held while it runs: a dialog may show the figures and let the window
// paint (process events) from it. It must not start another import.
using WordImportProgressCallback = std::function<void(const WordImportProgress &)>;
