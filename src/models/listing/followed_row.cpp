/*
 * Checks the current row's range before asking is_pinned, so the callback is given rows of the
 * list and nothing outside it.
 */
#include "models/listing/followed_row.h"

std::optional<int> followed_row(int rows, int current, bool chosen_by_reader,
                                const std::function<bool(int)> &is_pinned)
{
    if (current >= 0 && current < rows && (chosen_by_reader || !is_pinned(current)))
        return current;
    for (int row = 0; row < rows; ++row) {
        if (!is_pinned(row))
            return row;
    }
    return std::nullopt;
}
