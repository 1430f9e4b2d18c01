#pragma once

#include <functional>
#include <optional>

// The row of a list whose verse the location line and the keys to the next or previous
// division follow. The pinned verses sit above every list; they are not the text being read,
// and the program's own placing of the cursor (a new list, the focus coming back) must not
// make one of them the reader's place. A pinned row counts only when it is the current row
// and the reader chose it; otherwise the current row counts, and while the current row is a
// pinned one the reader did not choose (or there is none), the first row of the listed text.
// Nothing when the list holds only pinned rows, or no rows at all.
//
// `rows` is the number of rows, `current` the current row (-1 for none), `is_pinned` tells
// whether a row is one of the pinned rows on top.
std::optional<int> followed_row(int rows, int current, bool chosen_by_reader,
                                const std::function<bool(int)> &is_pinned);
