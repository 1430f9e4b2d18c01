#pragma once

#include "models/database/db_manager.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>
#include <stdexcept>

// Direct access to a database file behind the store's back: tests use it to look at rows the
// store does not list, to back-date times (SQLite's clock has whole seconds), and to set up
// files as older versions or other programs left them.
class RawDb
{
public:
    explicit RawDb(const QString &path) : m_name(QStringLiteral("raw-%1").arg(++counter()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open()) {
            throw std::runtime_error(db.lastError().text().toStdString());
        }
    }
    ~RawDb()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;

    // Runs one statement; returns its rows, each as a list of column values.
    QVector<QVariantList> exec(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.prepare(sql)) {
            throw std::runtime_error(query.lastError().text().toStdString());
        }
        for (int i = 0; i < values.size(); ++i) {
            query.bindValue(i, values.at(i));
        }
        if (!query.exec()) {
            throw std::runtime_error(query.lastError().text().toStdString());
        }
        QVector<QVariantList> rows;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i) {
                row.append(query.value(i));
            }
            rows.append(row);
        }
        return rows;
    }
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const
    {
        const auto rows = exec(sql, values);
        return rows.isEmpty() ? QVariant() : rows.first().value(0);
    }
    // Every row of every table of ours, as text, to compare whole files.
    QStringList dump() const
    {
        QStringList lines;
        const auto tables = exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        for (const auto &table : tables) {
            const QString name = table.value(0).toString();
            for (const auto &row : exec(QStringLiteral("SELECT * FROM ") + name)) {
                QStringList cells;
                for (const QVariant &cell : row) {
                    cells.append(cell.isNull() ? QStringLiteral("NULL") : cell.toString());
                }
                lines.append(name + QLatin1Char('|') + cells.join(QLatin1Char('|')));
            }
        }
        const auto schema
            = exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
        for (const auto &row : schema) {
            lines.append(row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString()
                         + QLatin1Char(' ') + row.value(2).toString());
        }
        return lines;
    }

private:
    static int &counter()
    {
        static int n = 0;
        return n;
    }
    QString m_name;
};

// A store in a fresh temporary folder.
class TempStore
{
public:
    TempStore() : m_db(std::make_unique<DbManager>(m_dir.path())) { }
    DbManager &db() { return *m_db; }
    QString path() const { return m_db->db_path(); }
    QString folder() const { return m_dir.path(); }
    RawDb raw() const { return RawDb(path()); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DbManager> m_db;
};
