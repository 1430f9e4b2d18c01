/*
 * Joins a verse's Uthmani text with a reference such as (2-name 255), where the name comes from
 * the engine.
 */
#include "models/pinned_verse_text.h"

#include "models/search_engine.h"

QString pinned_verse_text(const SearchEngine &engine, int surah, int ayah)
{
    const QString reference = QStringLiteral("(") % QString::number(surah) % QStringLiteral("-")
        % engine.get_chapter_name(surah) % QStringLiteral(" ") % QString::number(ayah)
        % QStringLiteral(")");
    const std::optional<QString> text = engine.get_verse(surah, ayah, QStringLiteral("uthmani"));
    // An empty text counts as missing, which avoids a line starting with a stray space.
    if (!text || text->isEmpty())
        return reference;
    return *text % QStringLiteral(" ") % reference;
}
