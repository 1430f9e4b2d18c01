#pragma once

#include "models/database/db_error.h"

// A write aimed at a row by its id found no such row: the word, note, course or group was
// removed since the caller read it (by a restore, an import or another program). Nothing was
// written; the caller still holds the text it meant to store and can offer to store it anew.
class DbRowGone : public DbError
{
public:
    using DbError::DbError;
};
