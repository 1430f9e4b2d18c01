/*
 * Adds or removes the bullet span at the front of a verse's text; that exact markup is itself the
 * only sign that a text is marked.
 */
#include "models/note_marker.h"

namespace note_marker {

QString marker()
{
    return QStringLiteral("<span style='font-size:32px;'>•</span> ");
}

QString apply(const QString &text, bool has_note)
{
    const QString bullet = marker();
    const bool marked = text.startsWith(bullet);
    // Already in the wanted state, so a repeated call changes nothing.
    if (has_note == marked)
        return text;
    return has_note ? bullet + text : text.mid(bullet.size());
}

VerseResult apply(VerseResult row, bool has_note)
{
    row.text_simplified = apply(row.text_simplified, has_note);
    row.text_uthmani = apply(row.text_uthmani, has_note);
    return row;
}

} // namespace note_marker
