#pragma once

#include <QDateTime>
#include <QModelIndex>
#include <QString>

#include <optional>

// The recovery files of a course note being edited: plain UTF-8 text files in one folder, never
// deleted by the program.
//   auto-save:   "note_recovery_{note_key}_{YYYYMMDD_HHMMSS}.txt", a header line and the text
//   saved note:  "note_recovery_{seconds since the epoch}.txt", the text alone

// The note key of a list row: qHash of its index, in decimal. The same for the same row of the
// same list while the list lives; it does not identify the note across runs.
QString note_key(const QModelIndex &index);

QString auto_save_file_name(const QString &key, const QDateTime &when);
QString saved_note_file_name(qint64 seconds_since_epoch);
// "# Auto-saved at YYYY-MM-DD HH:MM:SS", a line feed, then the note.
QString auto_save_text(const QDateTime &when, const QString &note);

// The newest auto-save file of a note key in the folder (by modification time), as an absolute
// path. Only files named for exactly that key count: a key's digits inside another key or a
// timestamp do not.
std::optional<QString> find_recovery_file(const QString &folder, const QString &key);

// Replaces the file with the text through a temporary file; the error text on failure.
std::optional<QString> write_recovery_file(const QString &path, const QString &text);
