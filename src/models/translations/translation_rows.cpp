/*
 * Turns the matches of a translation search into verse rows. Both search overloads run the
 * translation's own search and pass its result to rows_of, which calls of_match for each match in
 * turn; the engine supplies the Arabic texts and chapter name, the match's spans mark the
 * translation.
 */
#include "models/translations/translation_rows.h"

#include "models/highlighter.h"
#include "models/search_engine.h"

namespace translation_rows {

VerseResult of_match(const SearchEngine &engine, const Translation &translation,
                     const TranslationMatch &match, bool rich_text)
{
    VerseResult row;
    row.surah = match.surah;
    row.ayah = match.ayah;
    // A verse the engine does not find leaves this text empty; the row is still built.
    row.text_simplified = engine.get_verse(match.surah, match.ayah).value_or(QString());
    row.text_uthmani
        = engine.get_verse(match.surah, match.ayah, QStringLiteral("uthmani")).value_or(QString());
    row.chapter = engine.get_chapter_name(match.surah);
    const QStringView text = translation.text_view(match.surah, match.ayah);
    const QString open = Highlighter::mark_open();
    // The spans are offsets into this text, so it must come from the translation that was
    // searched.
    row.translation = rich_text ? Translation::mark_html(text, match.spans, open)
                                : Translation::mark(text, match.spans, open);
    return row;
}

namespace {

Found rows_of(const SearchEngine &engine, const Translation &translation,
              const TranslationSearchResult &result)
{
    Found found;
    found.total = result.total;
    found.rows.reserve(result.matches.size());
    found.occurrences.reserve(result.matches.size());
    for (const TranslationMatch &match : result.matches) {
        found.rows.append(of_match(engine, translation, match, true));
        // The search merges overlapping spans: two hits inside one ligature add 2 to the total but
        // 1 here.
        found.occurrences.append(match.spans.size());
    }
    return found;
}

} // namespace

Found search(const SearchEngine &engine, const Translation &translation, const QString &query,
             std::optional<int> surah)
{
    return rows_of(engine, translation, translation.search(query, surah));
}

Found search(const SearchEngine &engine, const Translation &translation, const QString &query,
             const VerseSpan &range)
{
    return rows_of(engine, translation, translation.search(query, range));
}

} // namespace translation_rows
