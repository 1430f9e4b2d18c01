#pragma once

#include "models/divisions/division_kind.h"

#include <QString>

#include <optional>
#include <utility>

// Where reading goes on at the next start: the verse at the top of the list, and the division
// listed when the reader was reading one (a juz, a page...) rather than a surah.
struct ReadingPlace
{
    int surah = 1;
    int ayah = 1;
    std::optional<std::pair<DivisionKind, int>> division;
};

namespace reading_place {

// A listed division as the settings keep it: "juz 30", "quarter 19", "page 604"; empty for
// none.
QString division_text(const std::optional<std::pair<DivisionKind, int>> &division);
// The division such a text names; nothing for an empty text or one that is not of that form
// (a settings file edited by hand). The number is checked against the table by the caller.
std::optional<std::pair<DivisionKind, int>> division_of(const QString &text);

} // namespace reading_place
