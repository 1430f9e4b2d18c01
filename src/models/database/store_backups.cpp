#include "models/database/store_backups.h"

#include "models/database/db_connection.h"
#include "models/database/db_error.h"
#include "models/database/db_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace {

const QString kBackupFolder = QStringLiteral("backups");
const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss");
// What one second's backups are ordered by: the time, then the number after it (none is 1).
const QRegularExpression kBackupName(
    QStringLiteral("^quran_notes-(\\d{8}-\\d{6})(?:-(\\d+))?\\.db$"));

struct Counted
{
    const char *table;
    std::optional<int> StoreBackupInfo::*field;
};
const Counted kCounted[] = {
    {"notes", &StoreBackupInfo::notes},
    {"courses", &StoreBackupInfo::courses},
    {"bookmarks", &StoreBackupInfo::bookmarks},
    {"word_dictionary", &StoreBackupInfo::words},
};

DbConnection::Options look_only()
{
    DbConnection::Options options;
    options.mode = DbConnection::Mode::Read;
    options.read_only = true;
    return options;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// SQLite's codes for a file whose pages or header are not a sound database.
bool is_damage(const DbError &e)
{
    return e.native_code() == QLatin1String("11") || e.native_code() == QLatin1String("26");
}

// The quick check of the store: nothing when it is sound, else what is wrong. A failure that is
// not damage (a locked file) is thrown.
std::optional<QString> damage_of(const QString &path)
{
    try {
        DbConnection db(path, look_only());
        QSqlQuery check = db.exec(QStringLiteral("PRAGMA quick_check"));
        const QString verdict = check.next() ? check.value(0).toString() : QString();
        if (verdict == QLatin1String("ok"))
            return std::nullopt;
        return verdict.isEmpty() ? QStringLiteral("no verdict") : verdict;
    } catch (const DbError &e) {
        if (is_damage(e))
            return e.message();
        throw;
    }
}

// A name beside `pattern`'s %1 that no file has yet: "", then "-2", "-3"…
QString free_name(const QString &folder, const QString &pattern)
{
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString candidate
            = dir.filePath(pattern.arg(n == 1 ? QString() : QStringLiteral("-%1").arg(n)));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString temporary_beside(const QString &folder, const QString &stem)
{
    return QDir(folder).filePath(
        QStringLiteral(".%1-%2.part")
            .arg(stem)
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

} // namespace

StoreBackups::StoreBackups(const QString &data_folder) : m_data_folder(data_folder) { }

QString StoreBackups::store_path() const
{
    return QDir(m_data_folder).filePath(DbManager::file_name());
}

QString StoreBackups::backup_folder() const
{
    return QDir(m_data_folder).filePath(kBackupFolder);
}

std::optional<QDateTime> StoreBackups::time_of(const QString &file_name)
{
    const QRegularExpressionMatch match = kBackupName.match(file_name);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(match.captured(1), kTimeFormat);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QStringList StoreBackups::backup_files() const
{
    struct Entry
    {
        QString stamp;
        int number;
        QString path;
    };
    QVector<Entry> entries;
    const QDir dir(backup_folder());
    const QStringList names = dir.entryList({QStringLiteral("quran_notes-*.db")}, QDir::Files);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = kBackupName.match(name);
        if (!match.hasMatch() || !time_of(name))
            continue;
        const int number = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        entries.append({match.captured(1), number, dir.filePath(name)});
    }
    // The stamp sorts as text: its digits have fixed widths, largest unit first.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.number > b.number;
    });
    QStringList files;
    for (const Entry &entry : qAsConst(entries))
        files.append(entry.path);
    return files;
}

bool StoreBackups::backup_due(const QDateTime &now) const
{
    const QStringList files = backup_files();
    if (files.isEmpty())
        return true;
    const std::optional<QDateTime> newest = time_of(QFileInfo(files.first()).fileName());
    // A newest backup dated in the future (the clock was set back) is no reason to wait.
    return !newest || *newest > now || newest->secsTo(now) >= interval_seconds;
}

QString StoreBackups::new_backup_path(const QDateTime &now) const
{
    return free_name(backup_folder(),
                     QStringLiteral("quran_notes-") + now.toString(kTimeFormat)
                         + QStringLiteral("%1.db"));
}

QString StoreBackups::make_backup(const QDateTime &now, const QString &keep_also)
{
    const QString store = store_path();
    if (!QFileInfo(store).isFile())
        throw DbError(QStringLiteral("There is no %1 in %2")
                          .arg(DbManager::file_name(), native(m_data_folder)));
    if (!QDir().mkpath(backup_folder()))
        throw DbError(QStringLiteral("Cannot create the folder %1").arg(native(backup_folder())));
    // VACUUM INTO copies what it can read of a damaged file into a sound-looking copy, which
    // would pass its own check: the store is checked first.
    if (const std::optional<QString> damage = damage_of(store))
        throw DbError(QStringLiteral("The store is damaged (%1)").arg(*damage), {}, true);

    const QString part = temporary_beside(backup_folder(), QStringLiteral("quran_notes"));
    try {
        DbConnection db(store, DbConnection::Options{DbConnection::Mode::Autocommit});
        db.exec(QStringLiteral("VACUUM INTO ?"), {part});
    } catch (const DbError &e) {
        QFile::remove(part);
        throw DbError(QStringLiteral("The backup could not be written: %1").arg(e.message()),
                      e.native_code());
    }
    if (const std::optional<QString> problem = check_file(part)) {
        QFile::remove(part);
        throw DbError(
            QStringLiteral("The backup failed its check and was deleted: %1").arg(*problem));
    }
    // Another program making a backup in the same second may take the name first.
    QString path;
    for (int attempt = 0; attempt < 100 && path.isEmpty(); ++attempt) {
        const QString candidate = new_backup_path(now);
        if (QFile::rename(part, candidate))
            path = candidate;
    }
    if (path.isEmpty()) {
        QFile::remove(part);
        throw DbError(
            QStringLiteral("The backup could not be named in %1").arg(native(backup_folder())));
    }
    rotate(keep_also);
    return path;
}

void StoreBackups::rotate(const QString &keep_also) const
{
    const QStringList files = backup_files();
    const QString kept = keep_also.isEmpty() ? QString() : QFileInfo(keep_also).absoluteFilePath();
    for (int i = keep_count; i < files.size(); ++i) {
        if (QFileInfo(files.at(i)).absoluteFilePath() != kept)
            QFile::remove(files.at(i));
    }
}

std::optional<QString> StoreBackups::check_file(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("there is no file %1").arg(native(path));
    try {
        DbConnection db(path, look_only());
        QSqlQuery check = db.exec(QStringLiteral("PRAGMA integrity_check"));
        QStringList problems;
        while (check.next())
            problems.append(check.value(0).toString());
        if (problems != QStringList{QStringLiteral("ok")})
            return problems.isEmpty() ? QStringLiteral("no verdict")
                                      : problems.mid(0, 3).join(QStringLiteral("; "));
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"
                                     " AND name IN ('notes', 'courses', 'bookmarks')"))
                .toInt()
            != 3)
            return QStringLiteral("not a store of notes, courses and bookmarks");
        return std::nullopt;
    } catch (const DbError &e) {
        return e.message();
    }
}

StoreBackupInfo StoreBackups::read_info(const QString &path)
{
    StoreBackupInfo info;
    info.path = path;
    const QFileInfo file(path);
    info.size = file.size();
    info.time = time_of(file.fileName()).value_or(file.lastModified());
    try {
        DbConnection db(path, look_only());
        for (const Counted &counted : kCounted) {
            const QString table = QString::fromLatin1(counted.table);
            // A store from before a table existed has none of its rows.
            const bool present = db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"
                                                          " WHERE type = 'table' AND name = ?"),
                                           {table})
                                     .toInt()
                > 0;
            info.*counted.field
                = present ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt() : 0;
        }
    } catch (const DbError &e) {
        for (const Counted &counted : kCounted)
            info.*counted.field = std::nullopt;
        info.error = e.message();
    }
    return info;
}

StoreBackupInfos StoreBackups::list() const
{
    StoreBackupInfos infos;
    for (const QString &path : backup_files())
        infos.append(read_info(path));
    return infos;
}

QString StoreBackups::restore(const QString &backup, const QDateTime &now)
{
    if (!QFileInfo(backup).isFile())
        throw DbError(QStringLiteral("There is no file %1").arg(native(backup)));
    if (!QDir().mkpath(m_data_folder))
        throw DbError(QStringLiteral("Cannot create the folder %1").arg(native(m_data_folder)));

    // The copy that will become the store is made and checked first, beside the store, so the
    // final step is a rename within one folder, and a backup that rotation removes meanwhile
    // is already copied.
    const QString part = temporary_beside(m_data_folder, QStringLiteral("quran_notes.restore"));
    QFile::remove(part);
    if (!QFile::copy(backup, part)) {
        QFile::remove(part);
        throw DbError(
            QStringLiteral("Cannot copy %1 into %2").arg(native(backup), native(m_data_folder)));
    }
    if (const std::optional<QString> problem = check_file(part)) {
        QFile::remove(part);
        throw DbError(QStringLiteral("The file %1 fails its check and was not restored: %2")
                          .arg(native(backup), *problem));
    }

    QString saved;
    try {
        if (QFileInfo(store_path()).isFile()) {
            if (damage_of(store_path()))
                set_damaged_store_aside(now);
            else
                saved = make_backup(now, backup);
        }
    } catch (const DbError &) {
        QFile::remove(part);
        throw;
    }
    // rename(2) replaces the store in one step: any reader sees the old file or the new one.
    if (std::rename(QFile::encodeName(part).constData(),
                    QFile::encodeName(store_path()).constData())
        != 0) {
        QFile::remove(part);
        throw DbError(QStringLiteral("Cannot replace %1").arg(native(store_path())));
    }
    // A backup from an older version gains the tables and columns of this one.
    DbManager completed(m_data_folder);
    return saved;
}

QString StoreBackups::set_damaged_store_aside(const QDateTime &now)
{
    const QString store = store_path();
    const QString aside = free_name(m_data_folder,
                                    QStringLiteral("quran_notes.damaged-")
                                        + now.toString(kTimeFormat) + QStringLiteral("%1.db"));
    if (!QFile::rename(store, aside))
        throw DbError(QStringLiteral("Cannot rename %1 to %2").arg(native(store), native(aside)));
    // A journal left by an interrupted write belongs to its file: SQLite would play it back
    // into whatever file carries the store's name next.
    const QString journal = store + QStringLiteral("-journal");
    if (QFileInfo::exists(journal))
        QFile::rename(journal, aside + QStringLiteral("-journal"));
    return aside;
}
