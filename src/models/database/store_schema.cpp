#include "models/database/store_schema.h"

#include "models/database/db_connection.h"

#include <QHash>
#include <QSqlQuery>
#include <QVector>

namespace store_schema {

namespace {

// How SQLite keeps the values of a column, from its declared type (its rules, in their order).
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity affinity_of(const QString &declared)
{
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("INT")))
        return Affinity::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
        || type.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return Affinity::Blob;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
        || type.contains(QLatin1String("DOUB")))
        return Affinity::Real;
    return Affinity::Numeric;
}

struct Column
{
    const char *name;
    const char *type;
    // Added by a later version: an older store lacks it until it is opened.
    bool added_later = false;
};

struct Table
{
    const char *name;
    // Every version of the store had it.
    bool in_every_version;
    QVector<Column> columns; // the first is the row id, "id INTEGER PRIMARY KEY"
};

// The columns the program uses, as the schema in db_manager.cpp creates them.
const QVector<Table> &tables()
{
    static const QVector<Table> known{
        {"notes",
         true,
         {{"id", "INTEGER"},
          {"surah", "INTEGER"},
          {"ayah", "INTEGER"},
          {"content", "TEXT"},
          {"created", "TIMESTAMP"}}},
        {"courses",
         true,
         {{"id", "INTEGER"},
          {"title", "TEXT"},
          {"items", "TEXT"},
          {"created", "DATETIME"},
          {"modified", "DATETIME"}}},
        {"bookmarks",
         true,
         {{"id", "INTEGER"}, {"surah", "INTEGER"}, {"ayah", "INTEGER"}, {"timestamp", "DATETIME"}}},
        {"word_dictionary",
         false,
         {{"id", "INTEGER"},
          {"word", "TEXT"},
          {"definition", "TEXT"},
          {"created", "TIMESTAMP"},
          {"modified", "TIMESTAMP"}}},
        {"pinned_groups",
         false,
         {{"id", "INTEGER"}, {"name", "TEXT"}, {"active", "BOOLEAN"}, {"created", "TIMESTAMP"}}},
        {"pinned_verses",
         false,
         {{"id", "INTEGER"},
          {"surah", "INTEGER"},
          {"ayah", "INTEGER"},
          {"group_id", "INTEGER"},
          {"position", "INTEGER", true},
          {"timestamp", "DATETIME"}}},
        {"hifz_cards", false, {{"id", "INTEGER"}, {"page", "INTEGER"}, {"added", "TEXT"}}},
        {"hifz_grades",
         false,
         {{"id", "INTEGER"},
          {"page", "INTEGER"},
          {"reviewed", "TEXT"},
          {"grade", "INTEGER"},
          {"recorded", "TEXT"}}},
    };
    return known;
}

struct Found
{
    QString type;
    bool not_null = false;
    bool has_default = false;
    int primary_key = 0;
};

std::optional<QString> table_problem(DbConnection &db, const Table &table)
{
    const QString name = QString::fromLatin1(table.name);
    QHash<QString, Found> found;
    int primary_keys = 0;
    {
        QSqlQuery columns = db.exec(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk"
                                                   " FROM pragma_table_info(?)"),
                                    {name});
        while (columns.next()) {
            Found column{columns.value(1).toString(), columns.value(2).toBool(),
                         !columns.value(3).isNull(), columns.value(4).toInt()};
            if (column.primary_key > 0)
                ++primary_keys;
            found.insert(columns.value(0).toString().toLower(), column);
        }
    }
    for (const Column &expected : table.columns) {
        const QString column = QString::fromLatin1(expected.name);
        const auto it = found.constFind(column);
        if (it == found.constEnd()) {
            if (expected.added_later)
                continue;
            return QStringLiteral("the table %1 has no column %2").arg(name, column);
        }
        if (column == QLatin1String("id")) {
            // Only "INTEGER PRIMARY KEY" makes the column the row id the program counts on.
            if (it->type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0
                || it->primary_key != 1 || primary_keys != 1)
                return QStringLiteral("the column %1.id is not the table's INTEGER PRIMARY KEY")
                    .arg(name);
        } else if (affinity_of(it->type) != affinity_of(QString::fromLatin1(expected.type))) {
            return QStringLiteral("the column %1.%2 is declared %3, not %4")
                .arg(name, column, it->type.isEmpty() ? QStringLiteral("without a type") : it->type,
                     QString::fromLatin1(expected.type));
        }
        found.erase(it);
    }
    // A column of its own that must be filled would make every insert of the program fail.
    for (auto it = found.constBegin(); it != found.constEnd(); ++it) {
        if (it->not_null && !it->has_default && it->primary_key == 0)
            return QStringLiteral("the table %1 has a column %2 that must be filled, which "
                                  "Nurvelo does not know")
                .arg(name, it.key());
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> problem(DbConnection &db, Use use)
{
    QHash<QString, QString> types; // of the objects named as the store's tables are
    for (const Table &table : tables()) {
        const QString name = QString::fromLatin1(table.name);
        const QString type = db.scalar(QStringLiteral("SELECT type FROM sqlite_master"
                                                      " WHERE name = ? COLLATE NOCASE"),
                                       {name})
                                 .toString();
        if (!type.isEmpty())
            types.insert(name, type);
    }
    // A new file has no table at all; a store of any version has at least the first three, so
    // a file with others is a part of a store or another program's, not one to complete.
    const bool whole = use == Use::Restore
        || db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"
                                    " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))
                .toInt()
            > 0;
    for (const Table &table : tables()) {
        const QString name = QString::fromLatin1(table.name);
        const QString type = types.value(name);
        if (type.isEmpty()) {
            if (whole && table.in_every_version)
                return QStringLiteral("it is not a store of Nurvelo: it has no table %1").arg(name);
            continue;
        }
        if (type != QLatin1String("table"))
            return QStringLiteral("%1 is a %2, not a table").arg(name, type);
        if (std::optional<QString> found = table_problem(db, table))
            return found;
    }
    return std::nullopt;
}

} // namespace store_schema
