#pragma once

#include <QString>

class SearchEngine;

// A pinned verse as the pinned-verses dialog lists it: the Uthmani text, then the surah number,
// a hyphen, the surah name and the verse number in parentheses. A verse the text does not hold
// (left in the store by an older version or by hand) shows its reference alone.
QString pinned_verse_text(const SearchEngine &engine, int surah, int ayah);
