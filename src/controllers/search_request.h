#pragma once

#include "models/search_method.h"
#include "models/verse_span.h"

#include <QString>

#include <optional>

// The labels of the method combo (for tests and anything that shows a method).
namespace search_methods {
inline QString text()
{
    return search_method_label(SearchMethod::Text);
}
inline QString surah()
{
    return search_method_label(SearchMethod::Surah);
}
inline QString surah_range()
{
    return search_method_label(SearchMethod::SurahRange);
}
// Searches the translation shown under the verses (or the one last shown).
inline QString translation()
{
    return search_method_label(SearchMethod::Translation);
}
} // namespace search_methods

// What the toolbar asks for, checked before any thread is started: either a refusal with the
// message the user sees, or the trimmed query with the surah the "!" or "?" token points at.
struct SearchPlan
{
    enum class Refusal { None, EmptyQuery, TokensNeedTextMethod, NoCurrentSurah };

    Refusal refusal = Refusal::None;
    QString query;
    SearchMethod method = SearchMethod::Text;
    std::optional<int> surah_to_search;
    // A search with "!" while a division is listed: the division's verses.
    std::optional<VerseSpan> range_to_search;

    bool ok() const { return refusal == Refusal::None; }
    // The message the user sees for a refusal (the untranslated source text).
    static const char *message(Refusal refusal);
};

// current_surah is the surah last listed (none when the list shows something else);
// combo_surah the surah chosen in the toolbar.
SearchPlan plan_search(const QString &raw_query, SearchMethod method,
                       std::optional<int> current_surah, int combo_surah);
// The same while a division may be listed (current_range, none otherwise): in the Text and
// Translation methods "!" then searches the listed division as it searches the listed surah.
SearchPlan plan_search(const QString &raw_query, SearchMethod method,
                       std::optional<int> current_surah, int combo_surah,
                       const std::optional<VerseSpan> &current_range);

// A query part read as a number: every character must be a decimal digit of any script (so
// Arabic-Indic digits count). Too large a number saturates at INT_MAX rather than wrapping.
std::optional<int> parse_decimal(const QString &text);
