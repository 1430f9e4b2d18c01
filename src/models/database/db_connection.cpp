#include "models/database/db_connection.h"

#include "models/database/db_error.h"
#include "models/database/disk_full.h"

#include <QSqlError>

#include <atomic>

namespace {

std::atomic<quint64> g_connection_counter{0};

DbError error_of(const QSqlError &error)
{
    // SQLITE_BUSY and SQLITE_LOCKED (and their extended codes): the wait for the lock is over.
    // SQLite's own "database is locked" does not say that the fault lies with someone else.
    const int primary_code = error.nativeErrorCode().toInt() & 0xff;
    if (primary_code == 5 || primary_code == 6)
        return DbError(store_held_text(), error.nativeErrorCode());
    QString text = error.databaseText();
    if (text.isEmpty()) {
        text = error.driverText();
    }
    return DbError(text, error.nativeErrorCode());
}

} // namespace

DbConnection::DbConnection(const QString &path, const Options &options)
    : m_name(QStringLiteral("nurvelo-store-%1").arg(++g_connection_counter))
    , m_path(path)
    , m_mode(options.mode)
{
    // SQLite's defaults are kept on purpose: the rollback journal (journal_mode DELETE) and
    // synchronous FULL. A commit is on disk when it returns, so a killed process or a power cut
    // never loses a write the program reported, and the store stays one self-contained file
    // that the reader can copy (no -wal or -shm files beside it).
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    try {
        m_db.setDatabaseName(path);
        QString connect_options
            = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busy_timeout_ms);
        if (options.read_only)
            connect_options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        m_db.setConnectOptions(connect_options);
        if (!m_db.open()) {
            throw error_of(m_db.lastError());
        }
        if (options.foreign_keys) {
            // Has no effect inside a transaction, so it comes first.
            run_plain(QStringLiteral("PRAGMA foreign_keys = ON"));
        }
        if (m_mode != Mode::Autocommit)
            begin();
    } catch (...) {
        // The destructor does not run for a guard that never finished construction.
        release();
        throw;
    }
}

DbConnection::~DbConnection()
{
    release();
}

void DbConnection::release()
{
    if (m_db.isOpen()) {
        if (m_in_transaction) {
            // Errors are of no use here: SQLite may already have rolled back on its own.
            QSqlQuery rollback(m_db);
            rollback.exec(QStringLiteral("ROLLBACK"));
        }
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void DbConnection::fail(const QSqlQuery &query) const
{
    throw error_of(query.lastError());
}

void DbConnection::run_plain(const QString &sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql)) {
        fail(query);
    }
}

void DbConnection::begin()
{
    run_plain(m_mode == Mode::Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    m_in_transaction = true;
}

QSqlQuery DbConnection::prepare(const QString &sql)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        fail(query);
    }
    return query;
}

void DbConnection::run(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        query.bindValue(i, values.at(i));
    }
    if (!query.exec()) {
        fail(query);
    }
}

QSqlQuery DbConnection::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepare(sql);
    run(query, values);
    return query;
}

QVariant DbConnection::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

void DbConnection::commit()
{
    if (m_mode == Mode::Autocommit)
        return;
    run_plain(QStringLiteral("COMMIT"));
    m_in_transaction = false;
}

QVariant DbConnection::text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}
