#include "models/highlighter.h"

#include "models/arabic_normalizer.h"
#include "models/query_parser.h"

#include <QRegularExpression>

namespace {

const QString kSpanClose = QStringLiteral("</span>");

bool word_matches(const QString &word, const QString &term, const QString &pattern_type)
{
    if (pattern_type == pattern::starts_with())
        return word.startsWith(term);
    if (pattern_type == pattern::ends_with())
        return word.endsWith(term);
    if (pattern_type == pattern::exact_word())
        return word == term;
    return false;
}

// A pause mark between two blanks vanishes in the reduction and leaves two blanks side by side,
// where a query typed with one blank would no longer match. A blank right behind a blank in the
// copy is dropped with its map entry.
void collapse_blank_runs(QString &copy, QVector<int> &index_map)
{
    const QChar blank = QLatin1Char(' ');
    int kept = 0;
    for (int i = 0; i < copy.size(); ++i) {
        if (copy.at(i) == blank && kept > 0 && copy.at(kept - 1) == blank)
            continue;
        copy[kept] = copy.at(i);
        index_map[kept] = index_map.at(i);
        ++kept;
    }
    copy.truncate(kept);
    index_map.resize(kept);
}

} // namespace

QString Highlighter::span_open(bool is_dark_theme)
{
    return is_dark_theme ? QStringLiteral("<span style=\"font-weight: bold; color: #FFFF00;\">")
                         : QStringLiteral("<span style=\"font-weight: bold; color: #ff0000;\">");
}

QString Highlighter::highlight(const QString &text, const QString &query, bool is_dark_theme)
{
    const SearchParams params = QueryParser::parse(query);
    if (params.pattern_type == pattern::substring())
        return highlight_phrase(text, params.term, is_dark_theme);
    return highlight_pattern(text, params.term, params.pattern_type, is_dark_theme,
                             params.preserve_hamza);
}

QString Highlighter::highlight_pattern(const QString &text, const QString &term,
                                       const QString &pattern_type, bool is_dark_theme,
                                       bool preserve_hamza)
{
    const QString normalized_term = ArabicNormalizer::normalize_text(term, preserve_hamza);
    const QString open = span_open(is_dark_theme);
    QString out;
    out.reserve(text.size() + 64);
    const auto bounds = word_boundaries(text);
    for (const auto &[start, end] : bounds) {
        if (!out.isEmpty())
            out.append(QLatin1Char(' '));
        const QStringView word = QStringView(text).mid(start, end - start);
        if (word_matches(ArabicNormalizer::normalize_text(word, preserve_hamza), normalized_term,
                         pattern_type))
            out.append(open).append(word).append(kSpanClose);
        else
            out.append(word);
    }
    return out;
}

QString Highlighter::highlight_phrase(const QString &text, const QString &term, bool is_dark_theme)
{
    const QString normalized_term = ArabicNormalizer::normalize_text(term);
    if (normalized_term.isEmpty())
        return text;

    const auto words = word_boundaries(text);
    QString copy;
    QVector<int> index_map;
    ArabicNormalizer::reduce_with_map(text, copy, index_map);
    collapse_blank_runs(copy, index_map);

    const QString open = span_open(is_dark_theme);
    QString out;
    int emitted = 0; // end of the previous highlight in the text
    int first_word = 0; // words ending at or before `emitted` can no longer be touched
    int pos = 0;
    while (copy.size() - pos >= normalized_term.size()) {
        const int p = copy.indexOf(normalized_term, pos);
        if (p < 0)
            break;
        const int last = p + normalized_term.size() - 1;
        const int match_start = index_map[p];
        const int match_end = index_map[last] + 1;

        int from = match_start;
        int to = match_end;
        bool touched = false;
        for (int w = first_word; w < words.size(); ++w) {
            const auto [ws, we] = words[w];
            if (ws >= match_end)
                break;
            const bool holds_start = ws <= match_start && match_start < we;
            const bool holds_end = ws < match_end && match_end <= we;
            const bool inside = match_start <= ws && we <= match_end;
            if (holds_start || holds_end || inside) {
                from = touched ? qMin(from, ws) : ws;
                to = touched ? qMax(to, we) : we;
                touched = true;
            }
        }

        // A start inside the previous highlight lies in a word already emitted (and skipped).
        if (match_start < emitted)
            from = qMin(from, match_start);
        if (to > emitted) {
            const int wrap_from = qMax(from, emitted);
            out.append(QStringView(text).mid(emitted, wrap_from - emitted));
            out.append(open)
                .append(QStringView(text).mid(wrap_from, to - wrap_from))
                .append(kSpanClose);
            emitted = to;
            while (first_word < words.size() && words[first_word].second <= emitted)
                ++first_word;
        }
        pos = p + normalized_term.size();
    }
    out.append(QStringView(text).mid(emitted));
    return out;
}

QVector<QPair<int, int>> Highlighter::word_boundaries(const QString &text)
{
    QVector<QPair<int, int>> bounds;
    int start = -1;
    for (int i = 0; i < text.size(); ++i) {
        const bool space = text.at(i).isSpace();
        if (!space && start < 0)
            start = i;
        else if (space && start >= 0) {
            bounds.append({start, i});
            start = -1;
        }
    }
    if (start >= 0)
        bounds.append({start, int(text.size())});
    return bounds;
}
