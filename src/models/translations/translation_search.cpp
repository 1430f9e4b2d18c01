// Searching a translation: the query language of the Arabic text over the folded forms.
#include "models/translations/translation.h"

#include "models/query_parser.h"
#include "models/translations/text_folding.h"

#include <string>
#include <vector>

namespace {

struct Query
{
    std::u16string term; // folded
    bool word_start = false; // the match must begin a word
    bool word_end = false; // ... and end one
};

Query prepare(const QString &query, text_folding::Letters letters)
{
    const SearchParams params = QueryParser::parse(query.trimmed());
    Query prepared;
    text_folding::fold_into(params.term, prepared.term, nullptr, letters);
    while (!prepared.term.empty() && prepared.term.back() == u' ')
        prepared.term.pop_back();
    prepared.word_start = params.pattern_type == pattern::starts_with()
        || params.pattern_type == pattern::exact_word();
    prepared.word_end = params.pattern_type == pattern::ends_with()
        || params.pattern_type == pattern::exact_word();
    return prepared;
}

// Where the term occurs in a folded text as the query asks, without overlaps.
void find_all(QStringView text, const Query &query, std::vector<int> &found)
{
    found.clear();
    const QStringView term(query.term.data(), qsizetype(query.term.size()));
    const qsizetype n = text.size();
    for (qsizetype at = text.indexOf(term); at >= 0; at = text.indexOf(term, at)) {
        const qsizetype end = at + term.size();
        using text_folding::is_word_unit;
        const bool starts = !query.word_start || at == 0 || !is_word_unit(text[at].unicode())
            || !is_word_unit(text[at - 1].unicode());
        const bool ends = !query.word_end || end == n || !is_word_unit(text[end - 1].unicode())
            || !is_word_unit(text[end].unicode());
        if (starts && ends) {
            found.push_back(int(at));
            at = end;
        } else {
            ++at;
        }
    }
}

// Whether folding kept every unit of the text in its place (then no map is needed): so for text
// of ASCII only whose folded form is as long (no blanks were merged).
bool folds_in_place(QStringView text, QStringView form)
{
    if (text.size() != form.size())
        return false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool is_mark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

} // namespace

bool Translation::is_empty_query(const QString &query)
{
    // No language's letters fold to nothing.
    return prepare(query, text_folding::Letters::Common).term.empty();
}

TranslationSearchResult Translation::search(const QString &query, std::optional<int> surah) const
{
    if (!surah)
        return search_positions(query, 0, m_surahs.size(), std::nullopt);
    const int first = position(*surah, 1);
    if (first < 0)
        return {};
    return search_positions(query, first, first + m_surah_count.at(*surah), std::nullopt);
}

TranslationSearchResult Translation::search(const QString &query, const VerseSpan &range) const
{
    // A range whose ends the translation holds is one run of positions; any other is searched
    // whole and kept to the range verse by verse.
    const int first = position(range.first.surah, range.first.ayah);
    const int last = position(range.last.surah, range.last.ayah);
    if (first >= 0 && last >= first)
        return search_positions(query, first, last + 1, std::nullopt);
    return search_positions(query, 0, m_surahs.size(), range);
}

TranslationSearchResult Translation::search_positions(const QString &query, int first, int last,
                                                      const std::optional<VerseSpan> &within) const
{
    TranslationSearchResult result;
    const text_folding::Letters letters = text_folding::letters_of(m_info.code);
    const Query prepared = prepare(query, letters);
    if (prepared.term.empty())
        return result;

    using text_folding::is_word_unit;
    std::vector<int> found;
    std::u16string refolded;
    std::vector<int> map;
    const int term_size = int(prepared.term.size());
    for (int p = first; p < last; ++p) {
        if (within && !within->contains({m_surahs.at(p), p - m_surah_first.at(m_surahs.at(p)) + 1}))
            continue;
        const QStringView form = folded(p);
        find_all(form, prepared, found);
        if (found.empty())
            continue;
        result.total += qint64(found.size());

        // The spans in the displayed text: the verse is folded once more, this time keeping
        // where every folded unit came from.
        const QStringView text = QStringView(m_file).mid(m_starts.at(p), m_lengths.at(p));
        const bool in_place = folds_in_place(text, form);
        if (!in_place) {
            refolded.clear();
            map.clear();
            text_folding::fold_into(text, refolded, &map, letters);
        }
        const auto source = [&](int unit) { return in_place ? unit : map[size_t(unit)]; };
        TranslationMatch match;
        match.surah = m_surahs.at(p);
        match.ayah = p - m_surah_first.at(match.surah) + 1;
        for (const int at : found) {
            // A word start or end is marked with the rest of its word, as in the Arabic text.
            int from = at;
            int to = at + term_size;
            if (prepared.word_start && !prepared.word_end) {
                while (to < form.size() && is_word_unit(form[to - 1].unicode())
                       && is_word_unit(form[to].unicode()))
                    ++to;
            } else if (prepared.word_end && !prepared.word_start) {
                while (from > 0 && is_word_unit(form[from].unicode())
                       && is_word_unit(form[from - 1].unicode()))
                    --from;
            }
            int start = source(from);
            int end = source(to - 1) + 1;
            if (end < text.size() && text[end].isLowSurrogate())
                ++end;
            // Accents written as marks of their own go with their letter.
            while (end < text.size() && is_mark(text[end]))
                ++end;
            if (!match.spans.isEmpty() && start < match.spans.last().end) {
                // Two matches in the folded form of one character (a ligature).
                match.spans.last().end = qMax(match.spans.last().end, end);
                continue;
            }
            match.spans.append({start, end});
        }
        result.matches.append(std::move(match));
    }
    return result;
}
