#include "models/database/store_backups.h"

#include "models/database/db_connection.h"
#include "models/database/db_error.h"
#include "models/database/db_manager.h"
#include "models/database/store_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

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

// What a store (or backup) file that opens lacks to be used: nothing when it can be used.
std::optional<QString> schema_problem_of(const QString &path, store_schema::Use use)
{
    DbConnection db(path, look_only());
    return store_schema::problem(db, use);
}

// A journal beside the store holds the old pages of a write that was cut short. A connection
// that only reads cannot play it back and fails ("attempt to write a readonly database"), so
// it is played back first by a connection that may write, as opening the store would do.
void settle_journal(const QString &store)
{
    const QString journal = store + QStringLiteral("-journal");
    if (!QFileInfo::exists(journal))
        return;
    try {
        DbConnection db(store, DbConnection::Options{DbConnection::Mode::Read});
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    } catch (const DbError &e) {
        // A journal of a write going on now: the store is busy, not interrupted.
        if (e.native_code() == QLatin1String("5") || e.native_code() == QLatin1String("6"))
            throw;
        throw DbError(QStringLiteral("%1 holds a write to the store that was interrupted, and it "
                                     "cannot be rolled back now (%2); Nurvelo rolls it back when "
                                     "it next opens the store with write access")
                          .arg(native(journal), e.message()),
                      e.native_code());
    }
}

// The temporary files of backups and restores are named after the process that writes them,
// so that one left by a killed process can be told from one being written right now.
// ".quran_notes-PID-RANDOM.part", and its journal while a restored copy is upgraded.
const QRegularExpression kPartName(
    QStringLiteral("^\\.quran_notes[^/]*?(?:-(\\d+)-[0-9a-f]{16})?\\.part(?:-journal)?$"));

QMutex g_parts_mutex;
QSet<QString> g_parts_in_use; // the parts this process is writing, by path

constexpr qint64 kLegacyPartAge = 24 * 60 * 60;

#ifdef Q_OS_UNIX
bool process_running(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
#endif

bool part_is_stale(const QFileInfo &file)
{
    const QRegularExpressionMatch match = kPartName.match(file.fileName());
    if (!match.hasMatch())
        return false;
    QString part = file.absoluteFilePath();
    if (part.endsWith(QLatin1String("-journal")))
        part.chop(int(qstrlen("-journal")));
    if (match.captured(1).isEmpty()) {
        // Named before parts carried their writer: no backup or restore takes a day.
        return file.lastModified().secsTo(QDateTime::currentDateTime()) > kLegacyPartAge;
    }
    const qint64 pid = match.captured(1).toLongLong();
    if (pid == QCoreApplication::applicationPid()) {
        const QMutexLocker lock(&g_parts_mutex);
        return !g_parts_in_use.contains(part);
    }
#ifdef Q_OS_UNIX
    return !process_running(pid);
#else
    return file.lastModified().secsTo(QDateTime::currentDateTime()) > kLegacyPartAge;
#endif
}

// A temporary file beside the store or in the backups folder, removed (with any journal of
// its own) when the guard goes unless it was renamed into place.
class PartFile
{
public:
    PartFile(const QString &folder, const QString &stem)
        : m_path(QFileInfo(QDir(folder).filePath(QStringLiteral(".%1-%2-%3.part")
                                                     .arg(stem)
                                                     .arg(QCoreApplication::applicationPid())
                                                     .arg(QRandomGenerator::global()->generate64(),
                                                          16, 16, QLatin1Char('0'))))
                     .absoluteFilePath())
    {
        const QMutexLocker lock(&g_parts_mutex);
        g_parts_in_use.insert(m_path);
    }
    ~PartFile()
    {
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
        const QMutexLocker lock(&g_parts_mutex);
        g_parts_in_use.remove(m_path);
    }
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// Whether a backup holds anything of the reader's: a new store has only its "Default" group
// with the four verses it starts with.
bool holds_data(const QString &path)
{
    const StoreBackupInfo info = StoreBackups::read_info(path);
    if (!info.error.isEmpty())
        return false;
    if (info.notes.value_or(0) + info.courses.value_or(0) + info.bookmarks.value_or(0)
            + info.words.value_or(0)
        > 0)
        return true;
    try {
        DbConnection db(path, look_only());
        return db
            .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM pinned_groups) != 1"
                                   " OR (SELECT COUNT(*) FROM pinned_verses) != 4"))
            .toBool();
    } catch (const DbError &) {
        return false;
    }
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
    const QFileInfo store_file(store);
    if (!store_file.isFile())
        throw DbError(QStringLiteral("There is no %1 in %2")
                          .arg(DbManager::file_name(), native(m_data_folder)));
    // A copy of an empty file would be one more backup without data, pushing good ones out.
    if (store_file.size() == 0)
        throw DbError(QStringLiteral("The store %1 is empty (0 bytes): there is nothing to back up")
                          .arg(native(store)));
    settle_journal(store);
    // VACUUM INTO copies what it can read of a damaged file into a sound-looking copy, which
    // would pass its own check: the store is checked first.
    if (const std::optional<QString> damage = damage_of(store))
        throw DbError(QStringLiteral("The store is damaged (%1)").arg(*damage), {}, true);
    if (const std::optional<QString> problem = schema_problem_of(store, store_schema::Use::Open))
        throw DbError(QStringLiteral("The store is not one Nurvelo can use (%1)").arg(*problem), {},
                      true);
    if (!QDir().mkpath(backup_folder()))
        throw DbError(QStringLiteral("Cannot create the folder %1").arg(native(backup_folder())));
    remove_stale_parts();

    const PartFile part(backup_folder(), QStringLiteral("quran_notes"));
    try {
        DbConnection db(store, DbConnection::Options{DbConnection::Mode::Autocommit});
        db.exec(QStringLiteral("VACUUM INTO ?"), {part.path()});
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("The backup could not be written: %1").arg(e.message()),
                      e.native_code());
    }
    if (const std::optional<QString> problem = check_file(part.path()))
        throw DbError(
            QStringLiteral("The backup failed its check and was deleted: %1").arg(*problem));
    // Another program making a backup in the same second may take the name first.
    QString path;
    for (int attempt = 0; attempt < 100 && path.isEmpty(); ++attempt) {
        const QString candidate = new_backup_path(now);
        if (QFile::rename(part.path(), candidate))
            path = candidate;
    }
    if (path.isEmpty())
        throw DbError(
            QStringLiteral("The backup could not be named in %1").arg(native(backup_folder())));
    rotate(keep_also);
    return path;
}

void StoreBackups::rotate(const QString &keep_also) const
{
    const QStringList files = backup_files();
    if (files.size() <= keep_count)
        return;
    const QString kept = keep_also.isEmpty() ? QString() : QFileInfo(keep_also).absoluteFilePath();
    // Backups of a store that lost its data must not push out the last copy that has it.
    QString last_with_data;
    if (std::none_of(files.begin(), files.begin() + keep_count, holds_data)) {
        const auto found = std::find_if(files.begin() + keep_count, files.end(), holds_data);
        if (found != files.end())
            last_with_data = *found;
    }
    for (int i = keep_count; i < files.size(); ++i) {
        if (QFileInfo(files.at(i)).absoluteFilePath() != kept && files.at(i) != last_with_data)
            QFile::remove(files.at(i));
    }
}

int StoreBackups::remove_stale_parts() const
{
    int removed = 0;
    for (const QString &folder : {m_data_folder, backup_folder()}) {
        const QFileInfoList files = QDir(folder).entryInfoList(
            {QStringLiteral(".quran_notes*.part*")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &file : files) {
            if (part_is_stale(file) && QFile::remove(file.absoluteFilePath()))
                ++removed;
        }
    }
    return removed;
}

std::optional<QString> StoreBackups::check_file(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return QStringLiteral("there is no file %1").arg(native(path));
    if (file.size() == 0)
        return QStringLiteral("the file is empty (0 bytes)");
    try {
        DbConnection db(path, look_only());
        QSqlQuery check = db.exec(QStringLiteral("PRAGMA integrity_check"));
        QStringList problems;
        while (check.next())
            problems.append(check.value(0).toString());
        if (problems != QStringList{QStringLiteral("ok")})
            return problems.isEmpty() ? QStringLiteral("no verdict")
                                      : problems.mid(0, 3).join(QStringLiteral("; "));
        return store_schema::problem(db, store_schema::Use::Restore);
    } catch (const DbError &e) {
        // SQLITE_READONLY: a connection that only reads cannot play a journal back.
        const QString journal = path + QStringLiteral("-journal");
        if (e.native_code() == QLatin1String("8") && QFileInfo::exists(journal))
            return QStringLiteral("%1 holds a write to the file that was interrupted; the file "
                                  "can be used once that is rolled back, which opening it for "
                                  "writing does (%2)")
                .arg(native(journal), e.message());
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
        // A file with the store's table names but not its columns cannot be restored.
        if (std::optional<QString> problem = info.size == 0
                ? std::optional<QString>(QStringLiteral("the file is empty (0 bytes)"))
                : store_schema::problem(db, store_schema::Use::Restore))
            info.error = *problem;
    } catch (const DbError &e) {
        info.error = e.message();
    }
    if (!info.error.isEmpty()) {
        for (const Counted &counted : kCounted)
            info.*counted.field = std::nullopt;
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
    const auto refused = [&backup](const QString &problem) {
        return DbError(QStringLiteral("The file %1 fails its check and was not restored: %2")
                           .arg(native(backup), problem));
    };
    // The file is looked at (read-only) before anything is copied or replaced: its pages, and
    // every table and column the program uses.
    if (const std::optional<QString> problem = check_file(backup))
        throw refused(*problem);
    if (!QDir().mkpath(m_data_folder))
        throw DbError(QStringLiteral("Cannot create the folder %1").arg(native(m_data_folder)));
    remove_stale_parts();

    // The copy that will become the store is made and completed beside the store, so the final
    // step is a rename within one folder, and a backup that rotation removes meanwhile is
    // already copied. A backup of an older version gains the tables and columns of this one in
    // that copy: the file being restored is never written, and the store is replaced only by
    // a file that opens.
    // VACUUM INTO, not a copy of the bytes: a file written by another program in WAL mode
    // keeps committed writes in its -wal file beside it, which a copy of the file alone loses;
    // this takes what SQLite reads, in one read transaction, into a file with a rollback
    // journal, as the store is kept.
    const PartFile part(m_data_folder, QStringLiteral("quran_notes.restore"));
    try {
        DbConnection::Options read_whole = look_only();
        read_whole.mode = DbConnection::Mode::Autocommit;
        DbConnection source(backup, read_whole);
        source.exec(QStringLiteral("VACUUM INTO ?"), {part.path()});
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("Cannot copy %1 into %2: %3")
                          .arg(native(backup), native(m_data_folder), e.message()),
                      e.native_code());
    }
    try {
        DbManager::complete_file(part.path());
    } catch (const DbError &e) {
        if (!e.damaged() && !is_damage(e))
            throw; // a full disk says nothing about the file
        throw refused(e.message());
    }
    // The file may have changed since it was checked.
    if (const std::optional<QString> problem
        = schema_problem_of(part.path(), store_schema::Use::Restore))
        throw refused(*problem);

    QString saved;
    if (QFileInfo(store_path()).isFile()) {
        settle_journal(store_path());
        // A store that the program cannot open (damaged, emptied, another program's, or with
        // tables that cannot be completed) is kept as it is beside the new one; a sound one
        // becomes one more backup.
        bool unusable = QFileInfo(store_path()).size() == 0;
        if (!unusable) {
            try {
                DbManager opened(m_data_folder);
            } catch (const DbError &e) {
                if (!e.damaged())
                    throw;
                unusable = true;
            }
        }
        if (unusable)
            set_damaged_store_aside(now);
        else
            saved = make_backup(now, backup);
    }
    // rename(2) replaces the store in one step: any reader sees the old file or the new one.
    if (std::rename(QFile::encodeName(part.path()).constData(),
                    QFile::encodeName(store_path()).constData())
        != 0)
        throw DbError(QStringLiteral("Cannot replace %1").arg(native(store_path())));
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
