#pragma once

#include <QString>

class Divisions;

// The divisions as the window shows them. The program reads the table once; a window whose
// table cannot be read (a damaged installation) shows no location and no marks, and says so
// nowhere else: the text itself is all there.
const Divisions *shown_divisions();

// "الجزء 3 · الحزب 5 · الربع 2 · الصفحة 42" for a verse, empty for a verse the table does not
// know.
QString verse_location(int surah, int ayah);

// What the edge of a verse's row shows: the label of the division the verse begins ("الجزء 3",
// "الحزب 5", "ربع الحزب 5", or empty) and whether it is a verse of prostration.
struct RowMark
{
    QString label;
    bool sajdah = false;

    bool empty() const { return label.isEmpty() && !sajdah; }
};
RowMark row_mark(int surah, int ayah);
