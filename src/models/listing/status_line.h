#pragma once

#include <QString>

// The counts of the window's status line.
namespace status_line {

// "75 نتائج": the rows of a list that are its results, the pinned rows on top not counted.
QString results_count(int results);
// The line while no message is shown: the count (or a division's "الجزء 30: 564 آية"), then
// what is being recited when something is, else the occurrences of a search that counts them:
// "75 نتائج،  تكررت 79 مرة".
QString permanent_text(const QString &count, int occurrences, const QString &recitation);

// Said when the translation line is shown or hidden while the rows of a translation search are
// listed: they keep the line of the language searched, so the list itself does not change.
QString translation_switch_note(bool shown);

} // namespace status_line
