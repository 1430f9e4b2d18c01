#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// What one export or import covers: one kind of the reader's data, or all of them.
enum class TransferKind { Courses, Notes, Bookmarks, Pinned, All };

namespace transfer_kind {

// "courses", "notes", "bookmarks", "pinned" or "all": the name in the manifest, in default
// file names and on the command line.
QString key(TransferKind kind);
std::optional<TransferKind> from_key(const QString &key);
// The label of the kind's export and import buttons ("Pinned Verses", "Full Backup" ...).
const char *button_text(TransferKind kind);
// The single kinds a transfer covers, in archive order.
QVector<TransferKind> covered(TransferKind kind);
bool covers(TransferKind kind, TransferKind single);
// The five kinds in button order.
const QVector<TransferKind> &all_kinds();

// "QuranData_{key}_{YYYYMMDD_HHMM}.zip" for the given local time.
QString default_file_name(TransferKind kind, const QDateTime &local_time);
// ISO 8601 local time without zone, with six fraction digits only when the microsecond is not 0
// ("2024-03-01T09:05:07" or "2024-03-01T09:05:07.250000").
QString iso_time(const QDateTime &local_time, int microsecond);
// iso_time of the present moment, to the microsecond.
QString iso_time_now();

} // namespace transfer_kind
