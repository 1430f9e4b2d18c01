#include "models/database/db_manager.h"

#include "models/database/db_error.h"
#include "models/database/disk_full.h"
#include "models/database/store_backups.h"
#include "models/database/store_schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

// The schema, in the order in which it is created.
const char *const schema_statements[] = {
    "CREATE TABLE IF NOT EXISTS notes ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " surah INTEGER NOT NULL,"
    " ayah INTEGER NOT NULL,"
    " content TEXT NOT NULL,"
    " created TIMESTAMP DEFAULT CURRENT_TIMESTAMP)",
    "CREATE INDEX IF NOT EXISTS idx_surah_ayah ON notes (surah, ayah)",
    "CREATE TABLE IF NOT EXISTS courses ("
    " id INTEGER PRIMARY KEY,"
    " title TEXT,"
    " items TEXT,"
    " created DATETIME,"
    " modified DATETIME)",
    "CREATE TABLE IF NOT EXISTS bookmarks ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " surah INTEGER NOT NULL,"
    " ayah INTEGER NOT NULL,"
    " timestamp DATETIME DEFAULT CURRENT_TIMESTAMP)",
    "CREATE INDEX IF NOT EXISTS idx_bookmarks ON bookmarks (timestamp)",
    "CREATE TABLE IF NOT EXISTS word_dictionary ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " word TEXT NOT NULL UNIQUE,"
    " definition TEXT NOT NULL,"
    " created TIMESTAMP DEFAULT CURRENT_TIMESTAMP,"
    " modified TIMESTAMP DEFAULT CURRENT_TIMESTAMP)",
    "CREATE INDEX IF NOT EXISTS idx_word ON word_dictionary (word)",
    "CREATE TABLE IF NOT EXISTS pinned_groups ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL UNIQUE,"
    " active BOOLEAN DEFAULT 0,"
    " created TIMESTAMP DEFAULT CURRENT_TIMESTAMP)",
    "CREATE TABLE IF NOT EXISTS pinned_verses ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " surah INTEGER NOT NULL,"
    " ayah INTEGER NOT NULL,"
    " group_id INTEGER NOT NULL,"
    " position INTEGER DEFAULT 0,"
    " timestamp DATETIME DEFAULT CURRENT_TIMESTAMP,"
    " FOREIGN KEY (group_id) REFERENCES pinned_groups (id) ON DELETE CASCADE)",
    // The pages the student memorizes and their grades; times are local, "YYYY-MM-DDTHH:MM:SS".
    // A review is known by its page and time; "recorded" is when it was written, which decides
    // between two reviews of the same page and time that an import brings together.
    "CREATE TABLE IF NOT EXISTS hifz_cards ("
    " id INTEGER PRIMARY KEY,"
    " page INTEGER NOT NULL UNIQUE,"
    " added TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS hifz_grades ("
    " id INTEGER PRIMARY KEY,"
    " page INTEGER NOT NULL,"
    " reviewed TEXT NOT NULL,"
    " grade INTEGER NOT NULL,"
    " recorded TEXT NOT NULL,"
    " UNIQUE (page, reviewed))",
};

// The tables the schema makes, which a store that cannot be written must already have.
const char *const schema_tables[]
    = {"notes", "courses", "bookmarks", "word_dictionary", "pinned_groups", "pinned_verses"};
// A read-only store of an older version lacks the memorization tables: it reads as having none
// of their rows rather than being refused.

// A file with damaged pages opens, but later reads fail as "malformed" while writes go on
// into the damage. It is checked before anything is written, so a damaged file is left alone.
void check_pages(DbConnection &db)
{
    QSqlQuery check = db.exec(QStringLiteral("PRAGMA quick_check"));
    const QString verdict = check.next() ? check.value(0).toString() : QString();
    if (verdict != QLatin1String("ok")) {
        throw DbError(QStringLiteral("the file is damaged (%1); move it aside or restore a "
                                     "backup archive")
                          .arg(verdict.isEmpty() ? QStringLiteral("no verdict") : verdict),
                      {}, true);
    }
}

// The verses the default group starts with, in this order.
const QPair<int, int> seed_verses[] = {{11, 1}, {12, 111}, {10, 37}, {16, 89}};

} // namespace

DbManager::DbManager()
{
    open_folder(default_folder());
}

DbManager::DbManager(const QString &folder)
{
    open_folder(folder);
}

DbManager::DbManager(const QString &file, FileTag) : m_path(file)
{
    set_up_schema();
}

void DbManager::complete_file(const QString &file)
{
    DbManager completed(file, FileTag{});
}

// Qt reports an unknown location as an empty path; it becomes a DbError here, so callers meet the
// same exception type as for other opening failures.
QString DbManager::default_folder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) {
        throw DbError(QStringLiteral("No writable application-data folder is known"));
    }
    return folder;
}

void DbManager::open_folder(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        throw DbError(
            QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    }
    const QString path = QDir(folder).filePath(file_name());
    // An empty file would be taken for a new store, and the reader would see all their data
    // gone (and, a day later, backed up over the good copies): with backups beside it, it is
    // a store that lost its contents, not a first start.
    const QFileInfo file(path);
    if (file.isFile() && file.size() == 0 && !StoreBackups(folder).backup_files().isEmpty()) {
        throw DbError(QStringLiteral("Cannot open the database file %1: the file is empty "
                                     "(0 bytes), although there are automatic backups of it")
                          .arg(QDir::toNativeSeparators(path)),
                      {}, true);
    }
    open_file(path);
}

void DbManager::open_file(const QString &path)
{
    m_path = path;
    // A store that is there but cannot be written (its mode, its folder's, a read-only mount)
    // still holds the reader's data: it is opened for reading rather than refused. SQLite
    // writes its journal beside the file, so a folder that cannot be written counts too.
    const QFileInfo file(m_path);
    m_read_only
        = file.isFile() && (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable());
    try {
        if (!m_read_only) {
            try {
                set_up_schema();
            } catch (const DbError &e) {
                // SQLITE_READONLY: the file system refuses what the file's mode allows.
                if (e.native_code() != QLatin1String("8") || !file.isFile())
                    throw;
                m_read_only = true;
            }
        }
        if (m_read_only)
            check_read_only_store();
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("Cannot open the database file %1: %2")
                          .arg(QDir::toNativeSeparators(m_path), e.message()),
                      e.native_code(),
                      // SQLITE_CORRUPT and SQLITE_NOTADB: pages or header that are no database.
                      e.damaged() || e.native_code() == QLatin1String("11")
                          || e.native_code() == QLatin1String("26"));
    }
}

DbConnection::Options DbManager::options(DbConnection::Mode mode, bool foreign_keys) const
{
    if (m_read_only && mode != DbConnection::Mode::Read)
        throw DbError(store_read_only_text(), QStringLiteral("8"));
    DbConnection::Options options{mode, foreign_keys, m_busy_timeout_ms};
    options.read_only = m_read_only;
    return options;
}

void DbManager::check_read_only_store()
{
    DbConnection db(m_path, options(DbConnection::Mode::Read));
    check_pages(db);
    if (const std::optional<QString> problem = store_schema::problem(db, store_schema::Use::Open)) {
        throw DbError(QStringLiteral("the file is not a store Nurvelo can use: %1").arg(*problem),
                      {}, true);
    }
    // The schema cannot be completed in a file that cannot be written.
    QStringList missing;
    for (const char *table : schema_tables) {
        const QString name = QString::fromLatin1(table);
        if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                      "name = ?"),
                       {name})
                 .isValid())
            missing << name;
    }
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("the file is read-only and lacks the tables %1, which "
                                     "cannot be added to it")
                          .arg(missing.join(QStringLiteral(", "))));
}

void DbManager::set_up_schema()
{
    DbConnection db(m_path, options(DbConnection::Mode::Write));
    check_pages(db);
    // Tables of the same names that lack what the program reads and writes would fail at the
    // first use, after the reader was told the store opened: such a file is refused whole.
    if (const std::optional<QString> problem = store_schema::problem(db, store_schema::Use::Open)) {
        throw DbError(QStringLiteral("the file is not a store Nurvelo can use: %1").arg(*problem),
                      {}, true);
    }
    try {
        complete_schema(db);
    } catch (const DbError &e) {
        // SQLITE_ERROR and SQLITE_CONSTRAINT come from what the file holds (rows that break a
        // unique index the store needs); a full disk or a lock is no fault of the file.
        const bool of_the_file
            = e.native_code() == QLatin1String("1") || e.native_code() == QLatin1String("19");
        if (!of_the_file)
            throw;
        throw DbError(QStringLiteral("the file's tables cannot be completed: %1").arg(e.message()),
                      e.native_code(), true);
    }
    db.commit();
}

void DbManager::complete_schema(DbConnection &db)
{
    for (const char *statement : schema_statements) {
        db.exec(QString::fromLatin1(statement));
    }

    // Files made before verses had a place in their group lack the column.
    bool has_position = false;
    {
        QSqlQuery columns = db.exec(QStringLiteral("PRAGMA table_info(pinned_verses)"));
        while (columns.next()) {
            if (columns.value(1).toString() == QLatin1String("position")) {
                has_position = true;
            }
        }
    }
    if (!has_position) {
        db.exec(QStringLiteral("ALTER TABLE pinned_verses ADD COLUMN position INTEGER DEFAULT 0"));
    }
    db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ux_pinned_verses_surah_ayah_group"
                           " ON pinned_verses (surah, ayah, group_id)"));

    // Written as a guarded insert rather than INSERT OR IGNORE, which would still advance the
    // id sequence at every start.
    db.exec(QStringLiteral("INSERT INTO pinned_groups (name, active) SELECT ?, 1"
                           " WHERE NOT EXISTS (SELECT 1 FROM pinned_groups WHERE name = ?)"),
            {QStringLiteral("Default"), QStringLiteral("Default")});
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM pinned_verses")).toLongLong() == 0) {
        for (const auto &verse : seed_verses) {
            db.exec(QStringLiteral("INSERT OR IGNORE INTO pinned_verses"
                                   " (surah, ayah, group_id, position) VALUES (?, ?, 1, 0)"),
                    {verse.first, verse.second});
        }
    }
}
