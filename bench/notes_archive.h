/*
 * Builds the notes as JSON text in memory, then writes it and a matching manifest through one
 * ZipWriter, committed last.
 */
#pragma once

#include "models/transfer/zip_writer.h"

#include <QByteArray>
#include <QString>

// A transfer archive holding only notes: `count` short notes on the verses of surah 2.
inline void write_notes_archive(const QString &path, int count)
{
    QByteArray notes = "[";
    for (int i = 0; i < count; ++i) {
        // Ids stay distinct while verses repeat: i = 285 gives ayah 286, i = 286 gives ayah 1
        // again.
        notes += QStringLiteral("%1{\"id\": %2, \"surah\": 2, \"ayah\": %3, \"content\": "
                                "\"ملاحظة %2\", \"created\": \"2024-01-01 00:00:00\"}")
                     .arg(i ? QStringLiteral(", ") : QString())
                     .arg(i)
                     .arg(1 + i % 286)
                     .toUtf8();
    }
    // With a count of zero or less the text is "[]", still valid JSON.
    notes += "]";
    ZipWriter zip(path);
    zip.add(QStringLiteral("notes.json"), notes);
    zip.add(
        QStringLiteral("manifest.json"),
        R"({"version": 1, "types": ["notes"], "created": "2024-01-01T00:00:00", "source": "Velmora"})");
    zip.commit();
}
