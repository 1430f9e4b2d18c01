#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// One automatic backup as the restore list shows it. The counts are read from the file itself;
// a file that cannot be read has none and says why in `error`.
struct StoreBackupInfo
{
    QString path;
    QDateTime time; // local time, from the file name
    qint64 size = 0;
    std::optional<int> notes;
    std::optional<int> courses;
    std::optional<int> bookmarks;
    std::optional<int> words;
    QString error;
};
using StoreBackupInfos = QVector<StoreBackupInfo>;

// The automatic backups of the user data store: whole copies of quran_notes.db in the folder
// "backups" beside it, named quran_notes-YYYYMMDD-HHMMSS.db by local time (a second backup in
// the same second gets "-2", "-3"… after the time). Only the newest `keep_count` are kept.
// A copy is made with SQLite's VACUUM INTO, which reads the store in one read transaction, so
// a copy is consistent even while the program writes; each copy is checked before it counts.
// Every operation throws DbError and leaves the store as it was when it fails.
class StoreBackups
{
public:
    static constexpr int keep_count = 7;
    // A start makes a backup when the newest is older than this (or there is none).
    static constexpr qint64 interval_seconds = 24 * 60 * 60;

    // `data_folder` holds quran_notes.db.
    explicit StoreBackups(const QString &data_folder);

    QString data_folder() const { return m_data_folder; }
    QString store_path() const;
    QString backup_folder() const;

    // The backup files, newest first. Files of other names in the folder are left alone.
    QStringList backup_files() const;
    // Whether a start should make a backup now.
    bool backup_due(const QDateTime &now = QDateTime::currentDateTime()) const;
    // The time a backup file's name gives, or nothing for a name that is not a backup's.
    static std::optional<QDateTime> time_of(const QString &file_name);

    // Copies the store into a new backup, checks the copy (a copy that fails its check is
    // deleted, and the failure thrown) and deletes the oldest beyond keep_count, never
    // `keep_also`, nor the newest backup that holds any of the reader's data when none of the
    // kept ones does. An empty (0-byte), damaged or unusable store is not backed up.
    // Returns the new file's path.
    QString make_backup(const QDateTime &now = QDateTime::currentDateTime(),
                        const QString &keep_also = {});
    // The backups, newest first, with the counts read from each.
    StoreBackupInfos list() const;
    static StoreBackupInfo read_info(const QString &path);

    // SQLite's integrity check of a file, opened read-only, and the check of its tables and
    // columns: nothing when the file is sound and a store of this program (of this version or
    // one it can complete), else what is wrong with it.
    static std::optional<QString> check_file(const QString &path);

    // Puts a copy of `backup` in place of the store. The file is checked first, read-only (a
    // file that fails is refused and nothing is touched), and its copy beside the store is
    // completed to this version's schema; the store being replaced is saved as one more
    // backup first, or, when it cannot be used (damaged, empty, not this program's), kept
    // beside it as set_damaged_store_aside() does. The new store replaces the old one by a
    // rename, so it is never half written.
    // Returns the path of the backup made of the replaced store (empty when there was none).
    QString restore(const QString &backup, const QDateTime &now = QDateTime::currentDateTime());

    // Removes the temporary files that backups and restores killed before they ended left in
    // the data and backups folders; those being written by a running program stay. Returns how
    // many were removed. Backups and restores call it first; the program, at start.
    int remove_stale_parts() const;

    // Renames a damaged store to quran_notes.damaged-YYYYMMDD-HHMMSS.db beside it, where it
    // stays unchanged; the next start makes a new store. Returns the new path.
    QString set_damaged_store_aside(const QDateTime &now = QDateTime::currentDateTime());

private:
    QString new_backup_path(const QDateTime &now) const;
    void rotate(const QString &keep_also) const;

    QString m_data_folder;
};
