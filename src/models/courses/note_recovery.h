#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

// The recovery files of course notes being edited: plain UTF-8 text files in the folder
// "recovery" of the data folder (beside quran_notes.db), one file per note:
//   "note_{course id}_{note identity}.txt": "# Auto-saved at YYYY-MM-DD HH:MM:SS", a line feed,
//   then the text of the note as it was being typed.
// A note's file goes once the note is saved or its edit discarded; files older than 30 days
// are removed when the program starts.

// The recovery folder of a data folder.
QString recovery_folder_of(const QString &data_folder);

// A new, unique note id for the `note_id` of a course note.
QString new_note_id();

// What names a course note's recovery file: its `note_id` (kept in the note's data through
// save, export and import), or for notes stored before notes had one, its stored timestamp,
// hashed so that it is safe in a file name. Empty for an entry that is no note.
QString note_identity(const QJsonValue &entry);

QString recovery_file_name(qint64 course_id, const QString &identity);
// "# Auto-saved at YYYY-MM-DD HH:MM:SS", a line feed, then the note.
QString auto_save_text(const QDateTime &when, const QString &note);

struct RecoveredNote
{
    QString path;
    QString saved_at; // the time of the header, as written
    QString text;
};

// The recovery file of that note in the folder, read; nothing when there is none (or it cannot
// be read).
std::optional<RecoveredNote> read_recovery_file(const QString &folder, qint64 course_id,
                                                const QString &identity);

// Replaces the file with the text through a temporary file; the error text on failure.
std::optional<QString> write_recovery_file(const QString &path, const QString &text);

// Removes the note files in the folder last written more than `days` days before `now`;
// returns how many were removed. Files of other names are left alone.
int remove_old_recovery_files(const QString &folder, const QDateTime &now, int days = 30);
