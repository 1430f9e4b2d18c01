// Text search, highlighting and the normalization entry points of SearchEngine.
#include "models/search_engine.h"

#include "models/arabic_normalizer.h"
#include "models/highlighter.h"
#include "models/query_parser.h"

namespace {

int code_point_count(QStringView text)
{
    int n = 0;
    for (const QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

qint64 count_substring(QStringView text, const QString &term)
{
    if (term.isEmpty())
        return code_point_count(text) + 1; // every position between characters
    qint64 count = 0;
    for (qsizetype at = text.indexOf(term); at >= 0; at = text.indexOf(term, at + term.size()))
        ++count;
    return count;
}

qint64 count_words(QStringView text, const QString &term, const QString &pattern_type)
{
    const bool starts = pattern_type == pattern::starts_with();
    const bool ends = pattern_type == pattern::ends_with();
    qint64 count = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < n && !text[i].isSpace())
            ++i;
        if (i == start)
            break;
        const QStringView word = text.mid(start, i - start);
        if (starts ? word.startsWith(term) : ends ? word.endsWith(term) : word == term)
            ++count;
    }
    return count;
}

} // namespace

qint64 SearchEngine::count_matches(int index, const SearchParams &params,
                                   const QString &normalized) const
{
    const QString &text = params.preserve_hamza ? m_normalized_hamza.at(index)
                                                : m_normalized.at(index);
    if (params.pattern_type == pattern::substring())
        return count_substring(text, normalized);
    return count_words(text, normalized, params.pattern_type);
}

VerseResult SearchEngine::search_row(int index, const QString &query, bool is_dark_theme) const
{
    VerseResult row;
    row.surah = _simplified.surahs.at(index);
    row.ayah = _simplified.ayahs.at(index);
    row.text_simplified = highlight(_simplified.texts.at(index), query, is_dark_theme);
    row.text_uthmani = highlight(_uthmani.text_or_empty(row.surah, row.ayah), query, is_dark_theme);
    row.chapter = get_chapter_name(row.surah);
    return row;
}

SearchEngine::SearchResult SearchEngine::search_verses(const QString &query, bool is_dark_theme,
                                                       const QStringList &) const
{
    const SearchParams params = _parse_search_query(query);
    const QString normalized = _normalize_text(params.term, params.preserve_hamza);
    SearchResult result;
    for (int i = 0; i < _simplified.texts.size(); ++i) {
        const qint64 hits = count_matches(i, params, normalized);
        if (hits == 0)
            continue;
        result.total += hits;
        result.rows.append(search_row(i, query, is_dark_theme));
    }
    return result;
}

SearchEngine::SearchResult SearchEngine::search_in_surah(const QString &query, int surah,
                                                         bool is_dark_theme,
                                                         const QStringList &) const
{
    const SearchParams params = _parse_search_query(query);
    const QString normalized = _normalize_text(params.term, params.preserve_hamza);
    SearchResult result;
    const int count = get_verse_count(surah);
    for (int ayah = 1; ayah <= count; ++ayah) {
        const int i = _simplified.find(surah, ayah);
        if (i < 0)
            continue;
        const qint64 hits = count_matches(i, params, normalized);
        if (hits == 0)
            continue;
        result.total += hits;
        result.rows.append(search_row(i, query, is_dark_theme));
    }
    return result;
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

SearchParams SearchEngine::_parse_search_query(const QString &query)
{
    return QueryParser::parse(query);
}
