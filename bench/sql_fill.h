#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

// The prefix that makes a series named n(i), 0 to count - 1, for INSERT … SELECT … FROM n.
inline QString sql_series(int count)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n"
                          " WHERE i < %1) ")
        .arg(count - 1);
}

// Runs the statements on a store file in one transaction, through a connection of its own:
// thousands of rows in a moment, for fixtures that the store's own calls would take long to fill.
inline void fill_store_by_sql(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("bench-sql-fill");
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        raw.setDatabaseName(path);
        raw.open();
        QSqlQuery q(raw);
        q.exec(QStringLiteral("BEGIN"));
        for (const QString &statement : statements)
            q.exec(statement);
        q.exec(QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(name);
}
