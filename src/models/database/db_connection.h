#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// One connection to the database file for the length of one store operation, with its
// transaction. The transaction is rolled back unless commit() succeeded; the connection is
// closed and unregistered when the guard goes (queries made through it must be gone first,
// which declaring them after the guard ensures).
class DbConnection
{
public:
    enum class Mode {
        Read, // BEGIN: the lock is taken at the first read
        Write, // BEGIN IMMEDIATE: the write lock is taken (or waited for) at once
        // No transaction: each statement is its own (VACUUM, which refuses to run inside one).
        Autocommit,
    };
    struct Options
    {
        Mode mode = Mode::Read;
        bool foreign_keys = false;
        int busy_timeout_ms = 5000;
        // Opened read-only: a file that is only looked at (a backup) is never written, and a
        // missing one is not created.
        bool read_only = false;
    };

    // Opens the file and begins the transaction. Throws DbError.
    DbConnection(const QString &path, const Options &options);
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // Prepares the statement, binds the values by position and runs it. Throws DbError.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    // Runs the statement and gives the first column of its first row, or an invalid QVariant
    // when it returns no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // A statement prepared once and run many times with run() (long imports). Throws DbError.
    QSqlQuery prepare(const QString &sql);
    void run(QSqlQuery &query, const QVariantList &values);
    void commit();
    // Begins the next transaction, in the same mode, after a commit: a long import commits in
    // batches, keeps what it has done so far and holds no lock between them. Throws DbError.
    void begin();

    // The values QSqlQuery binds for text: a null QString would be bound as SQL NULL, so empty
    // text always goes in as ''.
    static QVariant text(const QString &value);

private:
    [[noreturn]] void fail(const QSqlQuery &query) const;
    void run_plain(const QString &sql);
    void release();

    QString m_name;
    QString m_path;
    QSqlDatabase m_db;
    Mode m_mode = Mode::Read;
    bool m_in_transaction = false;
};
