/*
 * Searches verse text and marks the hits by way of normalized copies. normalize_text() folds the
 * query term and the verse to one spelling, count() finds the hits in that form, and highlight()
 * puts spans around words of the original text. Corpus::search() ties these together and returns
 * the engine's own result type, so the two can be compared directly. Query parsing is taken from
 * SearchEngine::_parse_search_query(), so both sides share one parser.
 */
#pragma once

// The engine's algorithms written the plain way, step by step and with Qt's own Unicode
// functions, as the yardstick for the engine's fast forms: whatever the engine precomputes,
// caches or fuses, its results must equal these.

#include "models/search_engine.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QVector>

namespace reference {

inline bool is_mark(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// Turns a dagger alif (U+0670) into a plain alif, except right before a noon (U+0646), where it is
// dropped along with a tatweel (U+0640) in front of it. So U+0640 U+0670 U+0646 leaves U+0646,
// while U+0670 U+0647 gives U+0627 U+0647. It must run before remove_diacritics(), which would
// drop U+0670 as a mark.
inline QString replace_dagger_alif(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() != 0x0670) {
            out += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1).unicode() == 0x0646) {
            // The tatweel was copied one step earlier, so it is the last unit of out.
            if (i > 0 && text.at(i - 1).unicode() == 0x0640)
                out.chop(1);
        } else {
            out += QChar(0x0627);
        }
    }
    return out;
}

// Lone surrogates are kept as they are.
inline QString remove_diacritics(const QString &text)
{
    // Decomposition splits letters from their marks so that the loop can drop the marks: U+0623
    // becomes U+0627 U+0654, and only U+0627 stays.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    for (int i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        if (c.isHighSurrogate() && i + 1 < decomposed.size()
            && decomposed.at(i + 1).isLowSurrogate()) {
            if (!is_mark(QChar::surrogateToUcs4(c, decomposed.at(i + 1))))
                out += decomposed.mid(i, 2);
            // Skips the low half, which would otherwise be copied again as a lone surrogate.
            ++i;
        } else if (!is_mark(c.unicode())) {
            out += c;
        }
    }
    return out;
}

inline QString normalize_hamza(QString text)
{
    // A target of 0 means removal. No target is also a source, so the order of the pairs does not
    // matter.
    const QVector<QPair<ushort, ushort>> table{
        {0x0625, 0x0627}, {0x0623, 0x0627}, {0x0622, 0x0627}, {0x0671, 0x0627}, {0x0640, 0},
        {0x0626, 0x064A}, {0x0624, 0x0648}, {0x0649, 0x064A}, {0x0629, 0x0647}};
    for (const auto &[from, to] : table) {
        if (to)
            text.replace(QChar(from), QChar(to));
        else
            text.remove(QChar(from));
    }
    return text;
}

// With preserve_hamza only composition and trimming happen: diacritics, dagger alif and tatweel
// stay too. Term and text must therefore be normalized with the same flag to be comparable.
inline QString normalize_text(const QString &text, bool preserve_hamza = false)
{
    QString out = text;
    if (!preserve_hamza)
        out = normalize_hamza(remove_diacritics(replace_dagger_alif(out)));
    return out.normalized(QString::NormalizationForm_C).trimmed();
}

// Remembered, since the highlighter asks for the same few hundred characters again and again.
inline QString normalize_char(char32_t c)
{
    static QHash<char32_t, QString> known;
    const auto found = known.constFind(c);
    if (found != known.constEnd())
        return *found;
    // A single character has no neighbours, so the dagger alif rule is not applied here: U+0670 is
    // dropped as a mark and gives an empty string.
    const QString form = normalize_hamza(remove_diacritics(QString::fromUcs4(&c, 1)));
    known.insert(c, form);
    return form;
}

inline QVector<QPair<int, int>> word_boundaries(const QString &text)
{
    QVector<QPair<int, int>> words;
    int start = -1;
    // Runs one step past the end and treats that place as a space, which closes a word that
    // reaches the end. "ab c" gives {0, 2} and {3, 4}, with exclusive ends.
    for (int i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (!space && start < 0)
            start = i;
        if (space && start >= 0) {
            words.append({start, i});
            start = -1;
        }
    }
    return words;
}

inline QString span(bool dark)
{
    return dark ? QStringLiteral("<span style=\"font-weight: bold; color: #FFFF00;\">")
                : QStringLiteral("<span style=\"font-weight: bold; color: #ff0000;\">");
}

// Tests each word on its own and joins the words with single blanks, so longer runs of white space
// are not kept. A type other than starts_with or ends_with means equality with the whole word.
inline QString highlight_pattern(const QString &text, const QString &term, const QString &type,
                                 bool dark, bool preserve_hamza)
{
    const QString wanted = normalize_text(term, preserve_hamza);
    QStringList out;
    for (const auto &[start, end] : word_boundaries(text)) {
        const QString word = text.mid(start, end - start);
        const QString normalized = normalize_text(word, preserve_hamza);
        const bool hit = type == QLatin1String("starts_with") ? normalized.startsWith(wanted)
            : type == QLatin1String("ends_with")              ? normalized.endsWith(wanted)
                                                              : normalized == wanted;
        out << (hit ? span(dark) + word + QStringLiteral("</span>") : word);
    }
    return out.join(QLatin1Char(' '));
}

// Searches a reduced copy of the text, carries each match back to the original through map, and
// widens it to whole words before wrapping it.
inline QString highlight_phrase(const QString &text, const QString &term, bool dark)
{
    const QString wanted = normalize_text(term);
    if (wanted.isEmpty())
        return text;
    const auto words = word_boundaries(text);
    // The reduced copy; a blank right behind a blank of the copy is left out.
    QString copy;
    // Holds, for each UTF-16 unit of copy, the index in text where its source character starts.
    // Both must grow together; a character that reduces to nothing adds to neither.
    QVector<int> map;
    for (int i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        const int at = i;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1)), ++i;
        for (const QChar r : normalize_char(c)) {
            if (r == QLatin1Char(' ') && copy.endsWith(QLatin1Char(' ')))
                continue;
            copy += r;
            map << at;
        }
    }
    QString out;
    int emitted = 0;
    int pos = 0;
    while (copy.size() - pos >= wanted.size()) {
        const int p = copy.indexOf(wanted, pos);
        if (p < 0)
            break;
        const int start = map.at(p);
        // One past the last matched source unit. Marks behind that letter are not covered yet;
        // widening to the word takes them in.
        const int end = map.at(p + wanted.size() - 1) + 1;
        int from = start;
        int to = end;
        bool touched = false;
        for (const auto &[ws, we] : words) {
            const bool holds_start = ws <= start && start < we;
            const bool holds_end = ws < end && end <= we;
            const bool inside = start <= ws && we <= end;
            if (holds_start || holds_end || inside) {
                // The first word touched replaces the raw match bounds, and later ones can only
                // extend the range.
                from = touched ? qMin(from, ws) : ws;
                to = touched ? qMax(to, we) : we;
                touched = true;
            }
        }
        // Matches can share a word. For "ab" in "abab" the first match wraps the whole word, and
        // the second, which also ends at 4, is skipped. For "a b" in "a ba b" the first span takes
        // "a ba", and the second is cut to start at 4 and takes " b".
        if (to > emitted) {
            const int wrap = qMax(from, emitted);
            out += text.mid(emitted, wrap - emitted) + span(dark) + text.mid(wrap, to - wrap)
                + QStringLiteral("</span>");
            emitted = to;
        }
        pos = p + wanted.size();
    }
    return out + text.mid(emitted);
}

inline QString highlight(const QString &text, const QString &query, bool dark)
{
    const SearchParams params = SearchEngine::_parse_search_query(query);
    // The phrase path takes no hamza flag and applies the full normalization.
    if (params.pattern_type == QLatin1String("substring"))
        return highlight_phrase(text, params.term, dark);
    return highlight_pattern(text, params.term, params.pattern_type, dark, params.preserve_hamza);
}

// Expects text and wanted to be normalized already, with the same flag.
inline qint64 count(const QString &text, const QString &wanted, const QString &type)
{
    if (type == QLatin1String("substring")) {
        // An empty term fits before each code point and at the end, so "ab" gives 3. toUcs4()
        // makes a surrogate pair count once.
        if (wanted.isEmpty())
            return text.toUcs4().size() + 1;
        qint64 n = 0;
        // Continues behind the whole match, so overlaps do not count: "aa" is found twice in
        // "aaaa".
        for (int at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + wanted.size()))
            ++n;
        return n;
    }
    qint64 n = 0;
    for (const auto &[start, end] : word_boundaries(text)) {
        const QString word = text.mid(start, end - start);
        if (type == QLatin1String("starts_with")     ? word.startsWith(wanted)
                : type == QLatin1String("ends_with") ? word.endsWith(wanted)
                                                     : word == wanted)
            ++n;
    }
    return n;
}

// The shipped text read again, line by line, in file order.
struct Corpus
{
    struct Verse
    {
        int surah;
        int ayah;
        QString text;
    };
    QStringList chapters;
    // A repeated verse stays here as a separate entry, whereas in uthmani the later line replaces
    // the earlier one.
    QVector<Verse> simplified;
    QHash<QPair<int, int>, QString> uthmani;

    static QStringList lines(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    explicit Corpus(const QString &folder)
    {
        chapters = lines(folder + QStringLiteral("/chapters.txt"));
        for (const QString &line : lines(folder + QStringLiteral("/simplified.txt"))) {
            const QStringList f = line.split(QLatin1Char('|'));
            // Each line must have at least two fields. The remaining ones are joined again, so
            // bars inside the text survive.
            simplified.append({f.at(0).toInt(), f.at(1).toInt(), f.mid(2).join(QLatin1Char('|'))});
        }
        for (const QString &line : lines(folder + QStringLiteral("/uthmani.txt"))) {
            const QStringList f = line.split(QLatin1Char('|'));
            uthmani.insert({f.at(0).toInt(), f.at(1).toInt()}, f.mid(2).join(QLatin1Char('|')));
        }
    }

    // Text search over the verses that `visit` accepts, in file order.
    template<typename Visit>
    SearchEngine::SearchResult search(const QString &query, bool dark, Visit visit) const
    {
        const SearchParams params = SearchEngine::_parse_search_query(query);
        const QString wanted = normalize_text(params.term, params.preserve_hamza);
        SearchEngine::SearchResult result;
        for (const Verse &verse : simplified) {
            if (!visit(verse))
                continue;
            const qint64 hits = count(normalize_text(verse.text, params.preserve_hamza), wanted,
                                      params.pattern_type);
            if (hits == 0)
                continue;
            // The total adds up hits, not verses: a verse with three hits adds 3 but gives one
            // row.
            result.total += hits;
            VerseResult row;
            row.surah = verse.surah;
            row.ayah = verse.ayah;
            row.text_simplified = highlight(verse.text, query, dark);
            // The Uthmani text has no say in whether a verse matches. It is highlighted
            // separately, and stays empty if the verse is absent there.
            row.text_uthmani = highlight(uthmani.value({verse.surah, verse.ayah}), query, dark);
            row.chapter = chapters.value(verse.surah - 1);
            result.rows.append(row);
        }
        return result;
    }
};

} // namespace reference
