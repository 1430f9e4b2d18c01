#pragma once

#include "models/search_params.h"

class QueryParser
{
public:
    // Takes the operators out of a query as typed (already trimmed by the caller).
    static SearchParams parse(const QString &query);
};
