#pragma once

#include <QString>

class Translation;

// The translation line that copies, the course preview and the course text put after a verse's
// Arabic line: the translation's own plain text, as it ships. A run of consecutive verses of one
// surah (`first` < `last`: a copied run, a course's verse range) gives one line, each verse's
// text followed by its number in brackets, "text (1) text (2)", in the translation's own
// writing order; a single verse gives its text alone, as its Arabic line already names it.
// Verses the translation does not hold are left out; with none held the line is empty, and the
// callers then write no line.
QString translation_line(const Translation &translation, int surah, int first, int last);
