#pragma once

#include <QByteArray>
#include <QString>

// `nurvelo-cli backup`, `backups` and `restore`: the automatic backups of the user data store
// from a script. Each gives the text to print, or throws (DbError) with the message that ends
// the command with exit status 2.
namespace cli_backups {

// Makes a backup now; its path and a line feed.
QByteArray backup(const QString &data_folder);
// The backups, newest first: one tab-separated line each (local time, size in bytes, notes,
// courses, bookmarks, dictionary words, path; "-" for counts of a file that cannot be read,
// followed by its error), or a JSON array of objects with the same members.
QByteArray list(const QString &data_folder, bool json);
// Restores `file` in place of the store after checking it; says what it did.
QByteArray restore(const QString &data_folder, const QString &file);

} // namespace cli_backups
