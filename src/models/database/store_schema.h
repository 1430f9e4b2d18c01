#pragma once

#include <QString>

#include <optional>

class DbConnection;

// Whether a database file holds a store this program can use: every table of the store that
// the file has must have every column the program reads and writes, with the kind of values it
// keeps there, so that no statement fails on it later. A table the file lacks is created when
// the store is opened, and so is the place of pinned verses (a column added after the first
// version), so a store of an older version passes.
namespace store_schema {

enum class Use {
    // The store opened at start, or by a command: a new, empty file is a store to be set up.
    Open,
    // A file put in place of the store: it must hold at least the tables every version of
    // the store had (notes, courses, bookmarks).
    Restore,
};

// Nothing when the file behind `db` can be used (after its schema is completed), else what
// makes it unusable, as a short English sentence. Only reads the schema. Throws DbError when
// the schema cannot be read.
std::optional<QString> problem(DbConnection &db, Use use);

} // namespace store_schema
