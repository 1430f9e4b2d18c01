#pragma once

#include <QString>
#include <QVector>

#include <optional>

// One note as the store returns it. `surah` and `ayah` are filled only by the listing of all
// notes; the notes of one verse leave them empty.
struct NoteRecord
{
    qint64 id = 0;
    std::optional<int> surah;
    std::optional<int> ayah;
    QString content;
    QString created; // SQLite timestamp text, UTC
};

using NoteRecords = QVector<NoteRecord>;
