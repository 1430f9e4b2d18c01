#pragma once

#include <QJsonArray>
#include <QJsonObject>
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

// Notes spread over the text (1 + i % 114 : 1 + i % 280) and bookmarks (200 to a surah), one
// minute apart from 2020-01-01: the large store of the store and backup benchmarks.
inline QString sql_spread_notes(int count)
{
    return sql_series(count)
           + QStringLiteral("INSERT INTO notes (surah, ayah, content, created)"
                            " SELECT 1 + i % 114, 1 + i % 280,"
                            " 'ملاحظة رقم ' || i || ' على الآية مع نص أطول قليلا',"
                            " datetime('2020-01-01', '+' || i || ' minutes') FROM n");
}

inline QString sql_spread_bookmarks(int count)
{
    return sql_series(count)
           + QStringLiteral("INSERT INTO bookmarks (surah, ayah, timestamp)"
                            " SELECT 1 + i / 200, 1 + i % 200,"
                            " datetime('2020-01-01', '+' || i || ' minutes') FROM n");
}

// Dictionary words spread over the given first letters in turn ("{letter}كلمة{i}"), each with a
// two-line definition that starts with a "**" line.
inline QString sql_dictionary_words(const QString &letters, int count)
{
    QStringList cases;
    for (int i = 0; i < letters.size(); ++i)
        cases << QStringLiteral("WHEN %1 THEN '%2'").arg(i).arg(letters.at(i));
    return sql_series(count)
           + QStringLiteral("INSERT INTO word_dictionary (word, definition) SELECT (CASE i % ")
           + QString::number(letters.size()) + QLatin1Char(' ')
           + cases.join(QLatin1Char(' '))
           + QStringLiteral(" END) || 'كلمة' || i,"
                            " '**تعريف الكلمة ' || i || char(10) || 'وسطر ثان' FROM n");
}

// The entries of the benchmarks' course number c: ten single verses of one surah.
inline QJsonArray verse_course_items(int c)
{
    QJsonArray items;
    for (int e = 0; e < 10; ++e) {
        items.append(QJsonObject{
            {QStringLiteral("text"),
             QStringLiteral("Surah %1: Ayah %2").arg(c % 114 + 1).arg(e + 1)},
            {QStringLiteral("user_data"),
             QJsonObject{{QStringLiteral("type"), QStringLiteral("ayah")},
                         {QStringLiteral("surah"), c % 114 + 1},
                         {QStringLiteral("start"), e + 1},
                         {QStringLiteral("end"), e + 1}}}});
    }
    return items;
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
