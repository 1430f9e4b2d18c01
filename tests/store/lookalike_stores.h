#pragma once

#include "store_fixture.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

// Database files with the store's table names, written with plain SQL as another program or
// an older version of this one left them.
namespace lookalike {

inline const QString notes = QStringLiteral(
    "CREATE TABLE notes (id INTEGER PRIMARY KEY AUTOINCREMENT, surah INTEGER NOT NULL,"
    " ayah INTEGER NOT NULL, content TEXT NOT NULL, created TIMESTAMP DEFAULT CURRENT_TIMESTAMP);");
inline const QString courses
    = QStringLiteral("CREATE TABLE courses (id INTEGER PRIMARY KEY, title TEXT, items TEXT,"
                     " created DATETIME, modified DATETIME);");
inline const QString bookmarks = QStringLiteral(
    "CREATE TABLE bookmarks (id INTEGER PRIMARY KEY AUTOINCREMENT, surah INTEGER NOT NULL,"
    " ayah INTEGER NOT NULL, timestamp DATETIME DEFAULT CURRENT_TIMESTAMP);");
// The pinned verses as the first version had them: no place in the group, no unique index.
inline const QString old_pinned = QStringLiteral(
    "CREATE TABLE pinned_groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE,"
    " active BOOLEAN DEFAULT 0, created TIMESTAMP DEFAULT CURRENT_TIMESTAMP);"
    "CREATE TABLE pinned_verses (id INTEGER PRIMARY KEY AUTOINCREMENT, surah INTEGER NOT NULL,"
    " ayah INTEGER NOT NULL, group_id INTEGER NOT NULL,"
    " timestamp DATETIME DEFAULT CURRENT_TIMESTAMP);"
    "INSERT INTO pinned_groups (name, active) VALUES ('Default', 1);");
// The oldest store this program completes: one note, no dictionary, the old pinned tables.
inline const QString older_store = notes + courses + bookmarks + old_pinned
    + QStringLiteral("INSERT INTO notes (surah, ayah, content) VALUES (2, 255, 'older');");

// Runs the statements of `script` (separated by ';') on the file at `path`; an empty script
// leaves an empty (0-byte) file.
inline void write(const QString &path, const QString &script)
{
    if (script.isEmpty()) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        return;
    }
    RawDb raw(path);
    for (const QString &statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty())
            raw.exec(statement);
    }
}

struct Unusable
{
    const char *name;
    QString script;
    // What the refusal says.
    const char *reason;
};

// Files a restore refuses and a start does not open.
inline QVector<Unusable> unusable()
{
    return {
        {"an empty file", QString(), "empty (0 bytes)"},
        {"another program's tables of the same names",
         QStringLiteral("CREATE TABLE notes (title text, body text); CREATE TABLE courses (name "
                        "text); CREATE TABLE bookmarks (url text);"),
         "the table notes has no column id"},
        {"verse numbers kept as text",
         QString(notes).replace(QStringLiteral("surah INTEGER"), QStringLiteral("surah TEXT"))
             + courses + bookmarks,
         "notes.surah is declared TEXT"},
        {"ids that are not the row ids",
         notes
             + QString(courses).replace(QStringLiteral("id INTEGER PRIMARY KEY"),
                                        QStringLiteral("id INT PRIMARY KEY"))
             + bookmarks,
         "courses.id is not the table's INTEGER PRIMARY KEY"},
        {"a view in place of a table",
         notes + courses + QStringLiteral("CREATE VIEW bookmarks AS SELECT * FROM notes;"),
         "bookmarks is a view"},
        {"a column of its own that must be filled",
         QString(notes).replace(QStringLiteral("content TEXT NOT NULL"),
                                QStringLiteral("content TEXT NOT NULL, owner TEXT NOT NULL"))
             + courses + bookmarks,
         "column owner that must be filled"},
        {"a dictionary without definitions",
         notes + courses + bookmarks
             + QStringLiteral("CREATE TABLE word_dictionary (id INTEGER PRIMARY KEY, word TEXT);"),
         "the table word_dictionary has no column definition"},
        {"a part of a store", notes + bookmarks, "it has no table courses"},
        {"pinned verses that a unique index of the store refuses",
         older_store
             + QStringLiteral(
                 "INSERT INTO pinned_verses (surah, ayah, group_id) VALUES (1, 1, 1);"
                 "INSERT INTO pinned_verses (surah, ayah, group_id) VALUES (1, 1, 1);"),
         "cannot be completed"},
    };
}

} // namespace lookalike
