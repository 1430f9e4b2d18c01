#pragma once

#include "models/translations/translation.h"
#include "models/verse_result.h"

#include <optional>

class SearchEngine;

// The verse rows of a search in a translation: each matching verse with both Arabic texts and
// its translation, the matches marked with the mark of no theme
// (the painter colours it).
namespace translation_rows {

// One row; rich text escapes the translation around its marks (the window draws it as HTML),
// plain text keeps it as it is (the command line's output).
VerseResult of_match(const SearchEngine &engine, const Translation &translation,
                     const TranslationMatch &match, bool rich_text);

// Every row of a search, in verse order, and the occurrences counted.
struct Found
{
    VerseResults rows;
    qint64 total = 0;
    QVector<int> occurrences; // of each row (its marked spans), in the same order
};
Found search(const SearchEngine &engine, const Translation &translation, const QString &query,
             std::optional<int> surah);
// The same over the verses of a range (a listed division).
Found search(const SearchEngine &engine, const Translation &translation, const QString &query,
             const VerseSpan &range);

} // namespace translation_rows
