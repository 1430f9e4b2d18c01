#pragma once

#include "models/divisions/division_kind.h"

#include <optional>

class Divisions;

namespace division_step {

// The number of the division of `kind` that lies `step` divisions away from where the reader
// is: from the division of that kind that is listed, else from the one that holds the current
// verse (its index through the text), else from before the first (the next is then the first).
// Nothing past either end, nor for a listed number or a verse the table does not know.
std::optional<int> from(const Divisions &divisions, DivisionKind kind,
                        std::optional<int> listed_number, std::optional<int> verse_index, int step);

} // namespace division_step
