#pragma once

#include <QString>

#include <optional>

class DbConnection;

// Whether a database file holds a store this program can use: the tables every version of the
// store had (notes, courses, bookmarks), and every column the program reads and writes in each
// table of the store that the file has, with the kind of values it keeps there, so that no
// statement fails on it later. The tables added by later versions, and the place of pinned
// verses, are created when the store is opened, so a store of an older version passes.
namespace store_schema {

enum class Use {
    // The store opened at start, or by a command: a file without any table (a new one) is a
    // store to be set up.
    Open,
    // A file put in place of the store.
    Restore,
};

// Nothing when the file behind `db` can be used (after its schema is completed), else what
// makes it unusable, as a short English sentence. Only reads the schema. Throws DbError when
// the schema cannot be read.
std::optional<QString> problem(DbConnection &db, Use use);

} // namespace store_schema
