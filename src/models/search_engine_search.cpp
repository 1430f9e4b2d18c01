// Text search, highlighting and the normalization entry points of SearchEngine.
#include "models/search_engine.h"

#include "models/arabic_normalizer.h"
#include "models/highlighter.h"
#include "models/query_parser.h"

#include <climits>
#include <numeric>

namespace {

// Starts from the number of UTF-16 units and takes one off for each low surrogate that directly
// follows a high one, so a pair counts once while a lone surrogate still counts as one. A single
// letter outside the Basic Multilingual Plane has size 2 and gives 1.
int code_point_count(QStringView text)
{
    int n = int(text.size());
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            --n;
    }
    return n;
}

// Decides whether a normalized verse matches the normalized query, and how often.
class Matcher
{
public:
    // The pattern name is compared here once, so that count() only switches on an enum for each
    // verse. A name that is none of the four becomes Kind::Nothing, which matches no verse. The
    // term is compared as it stands, so it must already be normalized the same way as the texts
    // given to count().
    Matcher(const QString &term, const QString &pattern_type)
        : m_term(term)
        , m_kind(pattern_type == pattern::substring()         ? Kind::Substring
                     : pattern_type == pattern::starts_with() ? Kind::StartsWith
                     : pattern_type == pattern::ends_with()   ? Kind::EndsWith
                     : pattern_type == pattern::exact_word()  ? Kind::ExactWord
                                                              : Kind::Nothing)
    {
    }

    // Substring counts hits, while the three word kinds count words: a word that starts with the
    // term and holds it again further on still counts once.
    qint64 count(QStringView text) const
    {
        switch (m_kind) {
        case Kind::Substring:
            return count_substring(text);
        case Kind::StartsWith:
        case Kind::EndsWith:
        case Kind::ExactWord:
            // A word can only match where the term occurs at all; most verses are ruled out
            // by one search of the whole text.
            if (!m_term.isEmpty() && !text.contains(m_term))
                return 0;
            return count_words(text);
        case Kind::Nothing:
            break;
        }
        return 0;
    }

private:
    enum class Kind { Substring, StartsWith, EndsWith, ExactWord, Nothing };

    qint64 count_substring(QStringView text) const
    {
        // An empty term needs its own answer, because the loop below advances by the term's length
        // and would never move. A text of three characters gives 4.
        if (m_term.isEmpty())
            return code_point_count(text) + 1; // every position between characters
        qint64 count = 0;
        // Each search resumes after the end of the last hit, so hits never overlap: "aa" in "aaaa"
        // is found at 0 and 2 and counts 2.
        for (qsizetype at = text.indexOf(m_term); at >= 0;
             at = text.indexOf(m_term, at + m_term.size()))
            ++count;
        return count;
    }

    qint64 count_words(QStringView text) const
    {
        const QChar *p = text.data();
        const qsizetype n = text.size();
        qint64 count = 0;
        qsizetype i = 0;
        while (i < n) {
            while (i < n && ArabicNormalizer::is_space(p[i].unicode()))
                ++i;
            const qsizetype start = i;
            while (i < n && !ArabicNormalizer::is_space(p[i].unicode()))
                ++i;
            // Spaces at the end of the text leave an empty run here. Without this break an empty
            // term would count that run as one more word.
            if (i == start)
                break;
            const QStringView word(p + start, i - start);
            // With an empty term, the first two tests accept each word and the exact test accepts
            // none, since a word here has at least one character.
            if (m_kind == Kind::StartsWith     ? word.startsWith(m_term)
                    : m_kind == Kind::EndsWith ? word.endsWith(m_term)
                                               : word == m_term)
                ++count;
        }
        return count;
    }

    QString m_term;
    Kind m_kind;
};

} // namespace

// Only a pointer to the engine is kept, so the engine must outlive these rows. The highlighter is
// prepared once from the query as typed and then shared by the calls to row().
SearchEngine::PendingRows::PendingRows(const SearchEngine &engine, const QString &query)
    : m_engine(&engine), m_highlighter(query)
{
}

// Builds one result on demand: `i` counts through the matches, and m_matching turns it into a
// position in the simplified text. The highlighting happens here, so a caller that shows a few
// rows pays for those alone.
VerseResult SearchEngine::PendingRows::row(int i)
{
    const SearchEngine &e = *m_engine;
    const int position = m_matching.at(i);
    VerseResult row;
    row.surah = e._simplified.surahs.at(position);
    row.ayah = e._simplified.ayahs.at(position);
    row.text_simplified = m_highlighter.apply(e._simplified.text(position));
    // The two texts are indexed separately, so the simplified position is translated first. A
    // negative entry means there is no Uthmani verse to show, and the row gets an empty string
    // instead of a lookup with a bad index.
    const int uthmani = e.m_uthmani_position.at(position);
    row.text_uthmani = uthmani < 0 ? QString() : m_highlighter.apply(e._uthmani.text(uthmani));
    row.chapter = e.get_chapter_name(row.surah);
    return row;
}

// Gives the place of a match without highlighting its texts, which makes it the cheaper choice
// when only the reference is needed.
VerseRef SearchEngine::PendingRows::verse(int i) const
{
    const int position = m_matching.at(i);
    return {m_engine->_simplified.surahs.at(position), m_engine->_simplified.ayahs.at(position)};
}

SearchEngine::PendingRows SearchEngine::search_rows(const QString &query,
                                                    std::optional<int> surah) const
{
    return search_positions(query, positions_of(surah));
}

SearchEngine::PendingRows SearchEngine::search_rows(const QString &query,
                                                    const VerseSpan &range) const
{
    return search_positions(query, positions_of(range));
}

// Both search_rows overloads end here; they differ only in the positions they pass. Results keep
// the order of `positions`. An empty term is not turned away: as a substring it matches at every
// position given, and is_empty_query() is the test for that case.
SearchEngine::PendingRows SearchEngine::search_positions(const QString &query,
                                                         const QVector<int> &positions) const
{
    const SearchParams params = _parse_search_query(query);
    const Matcher matcher(_normalize_text(params.term, params.preserve_hamza), params.pattern_type);
    // Matching is cheap and highlighting is not: the matching verses are found first, and
    // their rows are built later with one prepared highlighter.
    PendingRows pending(*this, query);
    for (const int i : positions) {
        // The flag that normalized the term also selects the verse text. The two must agree, or
        // letters that normalization changes would be compared with their unchanged forms.
        const qint64 hits = matcher.count(normalized(i, params.preserve_hamza));
        if (hits == 0)
            continue;
        // The total is summed in 64 bits from the full count, while the count kept for a verse is
        // capped at INT_MAX. m_matching and m_occurrences grow together, so one index means the
        // same verse in both.
        pending.m_total += hits;
        pending.m_matching.append(i);
        pending.m_occurrences.append(int(qMin<qint64>(hits, INT_MAX)));
    }
    return pending;
}

// Without a surah the result is each position from 0 to size - 1, in text order. With one, its
// ayahs are looked up one by one, and those for which find() gives a negative position are left
// out.
QVector<int> SearchEngine::positions_of(std::optional<int> surah) const
{
    QVector<int> positions;
    if (!surah) {
        positions.resize(_simplified.size());
        std::iota(positions.begin(), positions.end(), 0);
        return positions;
    }
    const int count = get_verse_count(*surah);
    for (int ayah = 1; ayah <= count; ++ayah) {
        const int i = _simplified.find(*surah, ayah);
        if (i >= 0)
            positions.append(i);
    }
    return positions;
}

// Only the first surah starts at the range's ayah and only the last one stops at it; those between
// are taken whole. From 2:285 to 3:2 this visits surah 2 from 285 to its end, then 3:1 and 3:2. A
// range whose end comes before its start gives no positions.
QVector<int> SearchEngine::positions_of(const VerseSpan &range) const
{
    QVector<int> positions;
    for (int surah = range.first.surah; surah <= range.last.surah; ++surah) {
        const int first = surah == range.first.surah ? range.first.ayah : 1;
        const int last = surah == range.last.surah ? range.last.ayah : get_verse_count(surah);
        // A first ayah below 1 is raised to 1, so the walk does not ask find() for numbers before
        // the surah's start.
        for (int ayah = qMax(first, 1); ayah <= last; ++ayah) {
            const int i = _simplified.find(surah, ayah);
            if (i >= 0)
                positions.append(i);
        }
    }
    return positions;
}

namespace {

// Highlights all matches at once, unlike a caller that asks PendingRows for rows as it needs them.
// Rows are appended in match order, so result.occurrences lines up with result.rows by index.
SearchEngine::SearchResult all_rows(SearchEngine::PendingRows pending)
{
    SearchEngine::SearchResult result;
    result.total = pending.total();
    result.occurrences = pending.occurrences();
    result.rows.reserve(pending.size());
    for (int i = 0; i < pending.size(); ++i)
        result.rows.append(pending.row(i));
    return result;
}

} // namespace

SearchEngine::SearchResult SearchEngine::search_verses(const QString &query,
                                                       const QStringList &) const
{
    return all_rows(search_rows(query, std::nullopt));
}

SearchEngine::SearchResult SearchEngine::search_in_surah(const QString &query, int surah,
                                                         const QStringList &) const
{
    return all_rows(search_rows(query, surah));
}

QString SearchEngine::highlight(const QString &text, const QString &query, bool is_dark_theme) const
{
    return Highlighter::highlight(text, query, is_dark_theme);
}

QString SearchEngine::_highlight_search(const QString &text, const QString &query,
                                        bool is_dark_theme) const
{
    return Highlighter::highlight(text, query, is_dark_theme);
}

// Takes a term and pattern type that are already separated, so no query is parsed here;
// highlight() takes the whole query instead.
QString SearchEngine::highlight_pattern(const QString &text, const QString &term,
                                        const QString &pattern_type, bool is_dark_theme,
                                        bool preserve_hamza) const
{
    return Highlighter::highlight_pattern(text, term, pattern_type, is_dark_theme, preserve_hamza);
}

QString SearchEngine::highlight_phrase(const QString &text, const QString &term,
                                       bool is_dark_theme) const
{
    return Highlighter::highlight_phrase(text, term, is_dark_theme);
}

QVector<QPair<int, int>> SearchEngine::_get_word_boundaries(const QString &text) const
{
    return Highlighter::word_boundaries(text);
}

// Runs the same parsing and normalization as a search, so a query counts as empty when nothing is
// left to compare, even if characters were typed. The last trim covers a term that comes down to
// spaces alone.
bool SearchEngine::is_empty_query(const QString &query)
{
    const SearchParams params = _parse_search_query(query.trimmed());
    return _normalize_text(params.term, params.preserve_hamza).trimmed().isEmpty();
}

QString SearchEngine::_normalize_text(const QString &text, bool preserve_hamza)
{
    return ArabicNormalizer::normalize_text(text, preserve_hamza);
}

QString SearchEngine::replace_dagger_alif(const QString &text)
{
    return ArabicNormalizer::replace_dagger_alif(text);
}

QString SearchEngine::_remove_diacritics(const QString &text)
{
    return ArabicNormalizer::remove_diacritics(text);
}

QString SearchEngine::_normalize_hamza(const QString &text)
{
    return ArabicNormalizer::normalize_hamza(text);
}

QString SearchEngine::_normalize_char(char32_t c)
{
    return ArabicNormalizer::normalize_char(c);
}

// search_positions() and is_empty_query() both read queries through this function, which keeps
// their idea of the term and the hamza setting the same.
SearchParams SearchEngine::_parse_search_query(const QString &query)
{
    return QueryParser::parse(query);
}
