/*
 * Offers other queries by swapping a word of the term for a close word of the text, then by
 * switching the hamza setting. The query's meaning picks the word index, whose words are in the
 * same normalized form as the term. Each close word goes back into the term, with_term rebuilds a
 * query around it, and the caller's verses_of decides whether it is worth offering. WordIndexes
 * builds an index on first use and keeps it, so later calls skip the pass over the text.
 */
#include "models/statistics/search_suggestions.h"

#include "models/arabic_normalizer.h"
#include "models/statistics/query_meaning.h"
#include "models/search_engine.h"

#include <QSet>

#include <algorithm>

namespace {

// Most verses first, then code point order (UTF-16 order is the same for these letters).
bool before(const WordIndex::Word &a, const WordIndex::Word &b)
{
    // The words of an index are distinct, so this leaves no ties and the sorted order is the same
    // on every run.
    return a.verses != b.verses ? a.verses > b.verses : a.text < b.text;
}

// The query with a new term, its kind, hamza setting and scope tokens as they were.
QString with_term(const QString &query, const query_meaning::Meaning &meaning, const QString &term)
{
    // Scope tokens are picked up wherever they stand in the query and move to the front: "%abc%?"
    // with the new term "abd" becomes "?%abd%".
    QString tokens;
    for (const QChar c : query) {
        if (c == u'!' || c == u'?' || c == QChar(0x061F))
            tokens += c;
    }
    if (meaning.hamza_kept)
        tokens += u'@';
    switch (meaning.kind) {
    case query_meaning::Kind::WholeWord:
        // A whole word can be written with "#" or between two "%"; the form the reader typed is
        // kept.
        if (query.contains(u'#'))
            return tokens + u'#' + term;
        return tokens + u'%' + term + u'%';
    case query_meaning::Kind::WordStart:
        return tokens + term + u'%';
    case query_meaning::Kind::WordEnd:
        return tokens + u'%' + term;
    case query_meaning::Kind::Substring:
        break;
    }
    return tokens + term;
}

} // namespace

WordIndex::WordIndex(const SearchEngine &engine, bool preserve_hamza)
    : m_preserve_hamza(preserve_hamza)
{
    m_verses.reserve(20000);
    // A set per verse makes a repeated word count once, since the index counts verses and not
    // occurrences. Its views point into the text of the current call, so it is cleared at the
    // start of each one.
    QSet<QStringView> in_verse;
    engine.visit_normalized(preserve_hamza, [&](int, int, QStringView text) {
        in_verse.clear();
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n) {
            while (i < n && ArabicNormalizer::is_space(text[i].unicode()))
                ++i;
            const qsizetype start = i;
            while (i < n && !ArabicNormalizer::is_space(text[i].unicode()))
                ++i;
            if (i > start)
                in_verse.insert(text.mid(start, i - start));
        }
        // The map outlives the verse's text, so its keys must be copies of the words.
        for (const QStringView word : qAsConst(in_verse))
            ++m_verses[word.toString()];
    });
    m_words.reserve(m_verses.size());
    for (auto it = m_verses.cbegin(); it != m_verses.cend(); ++it)
        m_words.append({it.key(), it.value()});
    // within_one_edit walks m_words in order, so this one sort also orders its results.
    std::sort(m_words.begin(), m_words.end(), before);
}

QVector<WordIndex::Word> WordIndex::within_one_edit(const QString &word) const
{
    QVector<Word> close;
    for (const Word &candidate : m_words) {
        // The length test comes first because it is cheap and rules out many words before letters
        // are compared. The leading "::" is needed: inside the class the plain name means this
        // method, not the free function.
        if (qAbs(candidate.text.size() - word.size()) <= 1 && candidate.text != word
            && ::within_one_edit(candidate.text, word))
            close.append(candidate);
    }
    return close;
}

const WordIndex &WordIndexes::of(bool preserve_hamza)
{
    std::unique_ptr<WordIndex> &index = preserve_hamza ? m_kept : m_plain;
    // Once made, an index is not replaced, so the returned reference stays good for the life of
    // this object. The engine must still exist at the first request for either setting.
    if (!index)
        index = std::make_unique<WordIndex>(m_engine, preserve_hamza);
    return *index;
}

bool within_one_edit(QStringView a, QStringView b)
{
    // From here on a is the longer word or of equal length, so only a can have the extra letter.
    if (a.size() < b.size())
        std::swap(a, b);
    if (a.size() - b.size() > 1)
        return false;
    // For "cart" and "cat" the loop stops at 2. The extra "r" is skipped in a alone, and the
    // remaining "t" equals "t".
    qsizetype i = 0;
    while (i < b.size() && a[i] == b[i])
        ++i;
    if (i == b.size())
        return true; // equal, or one letter more at the end
    // After the first difference the rest must agree: past one changed letter, or past one
    // letter the longer word has more.
    return a.mid(i + 1) == (a.size() == b.size() ? b.mid(i + 1) : b.mid(i));
}

QVector<SearchSuggestion> search_suggestions(WordIndexes &indexes, const QString &query,
                                             const std::function<int(const QString &)> &verses_of,
                                             int per_word)
{
    const query_meaning::Meaning meaning = query_meaning::of(query);
    QVector<SearchSuggestion> found;
    QSet<QString> offered;
    // Returns whether the candidate was added, which the loop below sums as 0 or 1. Different
    // edits can lead to the same query; it is searched once, and a repeat does not use up the
    // word's allowance.
    const auto offer = [&](const QString &candidate) {
        if (offered.contains(candidate))
            return false;
        offered.insert(candidate);
        const int verses = verses_of(candidate);
        if (verses > 0)
            found.append({candidate, verses});
        return verses > 0;
    };

    // The index must have the query's hamza setting, or words the text does contain could look
    // unknown.
    const WordIndex &index = indexes.of(meaning.hamza_kept);
    const QStringList words = meaning.normalized.split(u' ', Qt::SkipEmptyParts);
    const bool some_unknown = std::any_of(words.begin(), words.end(), [&](const QString &word) {
        return index.verses_of(word) == 0;
    });
    // If some words are unknown, only those are replaced. If all are known, the words may simply
    // not occur together, so each is replaced in turn.
    for (int w = 0; w < words.size(); ++w) {
        if (some_unknown && index.verses_of(words.at(w)) > 0)
            continue;
        int offered_here = 0;
        for (const WordIndex::Word &close : index.within_one_edit(words.at(w))) {
            // Only queries that found verses count towards the limit, so verses_of may run more
            // often than per_word. The candidates come with those in the most verses first, so
            // these are tried first.
            if (offered_here == per_word)
                break;
            QStringList replaced = words;
            replaced[w] = close.text;
            offered_here += offer(with_term(query, meaning, replaced.join(u' ')));
        }
    }
    // A query whose term has no words, such as one of scope tokens alone, gets no suggestions.
    if (!words.isEmpty())
        offer(query_meaning::with_other_hamza_setting(query));
    return found;
}
