/*
 * Turns a place, given as a division number or a verse index, into a division number, moves it by
 * the step and refuses a result outside 1 to the count.
 */
#include "models/divisions/division_step.h"

#include "models/divisions/divisions.h"

namespace division_step {

std::optional<int> from(const Divisions &divisions, DivisionKind kind,
                        std::optional<int> listed_number, std::optional<int> verse_index, int step)
{
    const int count = divisions.count(kind);
    // Zero stands before the first division: with no place given, a step of 1 gives 1, and a step
    // of -1 nothing.
    int here = 0;
    if (listed_number) {
        if (*listed_number < 1 || *listed_number > count)
            return std::nullopt;
        here = *listed_number;
    } else if (verse_index) {
        if (*verse_index < 0 || *verse_index >= divisions.verse_count())
            return std::nullopt;
        here = divisions.number(kind, *verse_index);
    }
    const int there = here + step;
    if (there < 1 || there > count)
        return std::nullopt;
    return there;
}

} // namespace division_step
