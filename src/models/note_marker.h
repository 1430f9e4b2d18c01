#pragma once

#include "models/verse_result.h"

#include <QString>

// The large bullet that a surah listing puts in front of both texts of a verse with a note.
namespace note_marker {

QString marker();

// The text with the bullet in front when the verse has a note, and without it otherwise; a
// text never carries it twice.
QString apply(const QString &text, bool has_note);
// Both texts of the row.
VerseResult apply(VerseResult row, bool has_note);

} // namespace note_marker
