#pragma once

#include "models/divisions/division_kind.h"

#include <QString>

class Divisions;
struct VerseDivisions;

// The Arabic texts that name the divisions where the reader meets them: the location line of a
// verse, the marks at the edge of a row, the status of a listed division. Numbers are written
// with the digits the verse references use, as in "(2-البقرة 7)".
namespace division_texts {

// "الجزء 3 · الحزب 5 · الربع 2 · الصفحة 42"
QString location_line(const VerseDivisions &where);

// The label of the mark beside a verse that begins a division: "الجزء 3" where a juz begins,
// else "الحزب 5" where a hizb begins, else "ربع الحزب 5" where a quarter begins; empty for any
// other verse. `index` is the verse's index through the text.
QString mark_label(const Divisions &divisions, int index);
// The sign that goes with such a label, and the sign and tooltip of a verse of prostration.
QString division_sign(); // "۞"
QString sajdah_sign(); // "۩"
QString sajdah_tooltip(); // "موضع سجدة"

// A division by name: "الجزء 30", "الحزب 59", "الربع 3 من الحزب 5" (for a quarter, `number`
// counts through the whole text: 19 is quarter 3 of hizb 5), "الصفحة 604", "المنزل 7".
QString title(DivisionKind kind, int number);
// The status while a division is listed: "الجزء 30: 564 آية", "الصفحة 1: 7 آيات".
QString listing_status(DivisionKind kind, int number, int verses);

} // namespace division_texts
