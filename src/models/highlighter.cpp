#include "models/highlighter.h"

#include "models/arabic_normalizer.h"
#include "models/query_parser.h"

#include <string_view>

namespace {

constexpr std::u16string_view kSpanClose = u"</span>";

QString to_qstring(const std::u16string &text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), int(text.size()));
}

bool is_space(QChar c)
{
    return ArabicNormalizer::is_space(c.unicode());
}

} // namespace

Highlighter::Highlighter(Kind kind, const QString &term, bool preserve_hamza)
    : m_kind(kind), m_preserve_hamza(preserve_hamza)
{
    // Substring highlighting always matches hamza-insensitively.
    ArabicNormalizer::normalize_into(term, kind == Kind::Phrase ? false : preserve_hamza, m_term);
}

Highlighter::Highlighter(const QString &query) : Highlighter(of_params(QueryParser::parse(query)))
{
}

Highlighter Highlighter::of_params(const SearchParams &params)
{
    if (params.pattern_type == pattern::substring())
        return phrase(params.term);
    return pattern(params.term, params.pattern_type, params.preserve_hamza);
}

Highlighter Highlighter::phrase(const QString &term)
{
    return Highlighter(Kind::Phrase, term, false);
}

Highlighter Highlighter::pattern(const QString &term, const QString &pattern_type,
                                 bool preserve_hamza)
{
    const Kind kind = pattern_type == pattern::starts_with() ? Kind::StartsWith
        : pattern_type == pattern::ends_with()               ? Kind::EndsWith
        : pattern_type == pattern::exact_word()              ? Kind::ExactWord
                                                             : Kind::NoWord;
    return Highlighter(kind, term, preserve_hamza);
}

QString Highlighter::mark_open()
{
    return QStringLiteral("<span class=\"match\">");
}

QString Highlighter::span_open(bool is_dark_theme)
{
    return is_dark_theme ? QStringLiteral("<span style=\"font-weight: bold; color: #FFFF00;\">")
                         : QStringLiteral("<span style=\"font-weight: bold; color: #ff0000;\">");
}

QString Highlighter::in_theme(QString marked, bool is_dark_theme)
{
    return marked.replace(mark_open(), span_open(is_dark_theme))
        .replace(span_open(!is_dark_theme), span_open(is_dark_theme));
}

QString Highlighter::on_selection(QString marked)
{
    const QString selected
        = QStringLiteral("<span style=\"font-weight: bold; text-decoration: underline;\">");
    return marked.replace(mark_open(), selected)
        .replace(span_open(false), selected)
        .replace(span_open(true), selected);
}

QString Highlighter::highlight(const QString &text, const QString &query, bool is_dark_theme)
{
    return in_theme(Highlighter(query).apply(text), is_dark_theme);
}

QString Highlighter::highlight_pattern(const QString &text, const QString &term,
                                       const QString &pattern_type, bool is_dark_theme,
                                       bool preserve_hamza)
{
    return in_theme(pattern(term, pattern_type, preserve_hamza).apply(text), is_dark_theme);
}

QString Highlighter::highlight_phrase(const QString &text, const QString &term, bool is_dark_theme)
{
    return in_theme(phrase(term).apply(text), is_dark_theme);
}

QString Highlighter::apply(QStringView text, const QString *same)
{
    return m_kind == Kind::Phrase ? apply_phrase(text, same) : apply_pattern(text);
}

void Highlighter::wrap(const QChar *text, int from, int to)
{
    static const QString open = mark_open();
    m_out.append(reinterpret_cast<const char16_t *>(open.constData()), size_t(open.size()));
    m_out.append(reinterpret_cast<const char16_t *>(text + from), size_t(to - from));
    m_out.append(kSpanClose);
}

std::u16string_view Highlighter::normalize_word(const QChar *word, int size)
{
    // Words of ASCII and Arabic letters, nearly all, reduce by table alone: such letters need
    // no composition, and a word holds no blank to trim. Anything else takes the general way.
    if (!m_preserve_hamza) {
        if (m_word.size() < size_t(size))
            m_word.resize(size_t(size) * 2);
        char16_t *out = m_word.data();
        size_t length = 0;
        const ArabicNormalizer::Reducer &reducer = m_reducer;
        int k = 0;
        for (; k < size; ++k) {
            const char16_t u = word[k].unicode();
            if (u >= 0x80 && (u < 0x0600 || u > 0x06FF))
                break;
            if (u == 0x0670) { // dagger alif: gone before a noon, else an alef
                if (!(k + 1 < size && word[k + 1].unicode() == 0x0646))
                    out[length++] = 0x0627;
                continue;
            }
            const ArabicNormalizer::Reducer::Entry entry = reducer.entry(u);
            if (entry.length > 1)
                break;
            if (entry.length == 1)
                out[length++] = entry.unit;
        }
        if (k == size)
            return std::u16string_view(m_word.data(), length);
    }
    ArabicNormalizer::normalize_into(QStringView(word, size), m_preserve_hamza, m_word);
    return m_word;
}

char16_t Highlighter::end_unit(const QChar *word, int size, bool at_end) const
{
    for (int j = 0; j < size; ++j) {
        const char16_t u = word[at_end ? size - 1 - j : j].unicode();
        if ((u >= 0x80 && (u < 0x0600 || u > 0x06FF)) || u == 0x0670)
            return 0;
        const ArabicNormalizer::Reducer::Entry entry = m_reducer.entry(u);
        if (entry.length == 1)
            return entry.unit;
        if (entry.length > 1)
            return 0;
    }
    return 0;
}

bool Highlighter::may_hit(const QChar *word, int size) const
{
    // Reduction letter by letter holds without hamza preservation only (see normalize_word).
    if (m_preserve_hamza || m_term.empty())
        return true;
    const auto differs = [&](bool at_end, char16_t wanted) {
        const char16_t unit = end_unit(word, size, at_end);
        return unit != 0 && unit != wanted;
    };
    switch (m_kind) {
    case Kind::StartsWith:
        return !differs(false, m_term.front());
    case Kind::EndsWith:
        return !differs(true, m_term.back());
    case Kind::ExactWord:
        return !differs(false, m_term.front()) && !differs(true, m_term.back());
    case Kind::NoWord:
        return false;
    case Kind::Phrase:
        break;
    }
    return true;
}

QString Highlighter::apply_pattern(QStringView text)
{
    // Every word is normalized on its own and tested; the words are joined with single blanks.
    m_out.clear();
    const QChar *t = text.data();
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        while (i < n && is_space(t[i]))
            ++i;
        const int start = i;
        while (i < n && !is_space(t[i]))
            ++i;
        if (i == start)
            break;
        if (!m_out.empty())
            m_out.push_back(u' ');
        if (!may_hit(t + start, i - start)) {
            m_out.append(reinterpret_cast<const char16_t *>(t + start), size_t(i - start));
            continue;
        }
        const std::u16string_view word = normalize_word(t + start, i - start);
        bool hit = false;
        switch (m_kind) {
        case Kind::StartsWith:
            hit = word.substr(0, m_term.size()) == m_term;
            break;
        case Kind::EndsWith:
            hit = word.size() >= m_term.size()
                && word.substr(word.size() - m_term.size()) == m_term;
            break;
        case Kind::ExactWord:
            hit = word == m_term;
            break;
        case Kind::Phrase:
        case Kind::NoWord:
            break;
        }
        if (hit)
            wrap(t, start, i);
        else
            m_out.append(reinterpret_cast<const char16_t *>(t + start), size_t(i - start));
    }
    return to_qstring(m_out);
}

QString Highlighter::apply_phrase(QStringView text, const QString *same)
{
    if (m_term.empty())
        return same ? *same : text.toString();

    // The normalized copy: the reduced form of every character, each unit remembering the text
    // index of its character. A pause mark between two blanks vanishes in the reduction and
    // would leave two blanks side by side, where a query typed with one blank no longer
    // matches: a blank right behind a blank in the copy is left out.
    const QChar *t = text.data();
    const int n = int(text.size());
    // Most characters reduce to one unit or none: the buffers are sized for that and grow
    // only for the rare forms of several units.
    m_copy.resize(size_t(n));
    m_index_map.resize(size_t(n));
    char16_t *copy = m_copy.data();
    int *map = m_index_map.data();
    size_t length = 0;
    const auto put = [&](char16_t unit, int index) {
        if (unit == u' ' && length > 0 && copy[length - 1] == u' ')
            return;
        copy[length] = unit;
        map[length] = index;
        ++length;
    };
    const ArabicNormalizer::Reducer &reducer = m_reducer;
    for (int i = 0; i < n; ++i) {
        const char16_t u = t[i].unicode();
        if (u < ArabicNormalizer::Reducer::kTableSize) {
            const ArabicNormalizer::Reducer::Entry entry = reducer.entry(u);
            if (entry.length == 1) {
                put(entry.unit, i);
                continue;
            }
            if (entry.length == 0)
                continue;
        }
        const int index = i;
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && t[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(u, t[++i].unicode());
        m_form.clear();
        reducer.append(c, m_form);
        // Room for this form and for one unit of every character still to come.
        if (length + m_form.size() + size_t(n - i) > m_copy.size()) {
            m_copy.resize(length + m_form.size() + size_t(n - i));
            m_index_map.resize(m_copy.size());
            copy = m_copy.data();
            map = m_index_map.data();
        }
        for (const char16_t unit : m_form)
            put(unit, index);
    }

    // Each match is widened to the words it touches: the word holding its start, the word
    // holding its end and the words inside it. Words are runs of non-blank characters, so
    // they are found by walking out from the match rather than listed for the whole text.
    const std::u16string_view reduced(copy, length);
    const size_t term_size = m_term.size();
    m_out.clear();
    int emitted = 0; // end of the previous highlight in the text
    size_t pos = 0;
    while (reduced.size() - pos >= term_size) {
        const size_t p = reduced.find(m_term, pos);
        if (p == std::u16string_view::npos)
            break;
        const int match_start = map[p];
        const int match_end = map[p + term_size - 1] + 1;

        int from = match_start;
        int to = match_end;
        if (!is_space(t[match_start])) {
            while (from > 0 && !is_space(t[from - 1]))
                --from;
        } else {
            while (from < match_end && is_space(t[from]))
                ++from;
        }
        const bool touched = from < match_end;
        if (!touched) {
            from = match_start; // only blanks: the match itself
        } else if (!is_space(t[match_end - 1])) {
            while (to < n && !is_space(t[to]))
                ++to;
        } else {
            while (is_space(t[to - 1]))
                --to;
        }

        // Every character is emitted once: a range reaching back into the previous highlight
        // (two matches in one word, or overlapping phrases) wraps only its part behind it.
        if (to > emitted) {
            const int wrap_from = qMax(from, emitted);
            m_out.append(reinterpret_cast<const char16_t *>(t + emitted),
                         size_t(wrap_from - emitted));
            wrap(t, wrap_from, to);
            emitted = to;
        }
        pos = p + term_size;
    }
    if (emitted == 0)
        return same ? *same : text.toString();
    m_out.append(reinterpret_cast<const char16_t *>(t + emitted), size_t(n - emitted));
    return to_qstring(m_out);
}

QVector<QPair<int, int>> Highlighter::word_boundaries(const QString &text)
{
    QVector<QPair<int, int>> bounds;
    int start = -1;
    for (int i = 0; i < text.size(); ++i) {
        const bool space = is_space(text.at(i));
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
