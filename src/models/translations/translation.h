#pragma once

#include "models/translations/translation_info.h"
#include "models/verse_span.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

// Where a query matched in one verse's translation: UTF-16 offsets into the text that text()
// gives, the end excluded, in text order and never overlapping.
struct TranslationSpan
{
    int start = 0;
    int end = 0;
    bool operator==(const TranslationSpan &other) const
    {
        return start == other.start && end == other.end;
    }
};

struct TranslationMatch
{
    int surah = 0;
    int ayah = 0;
    QVector<TranslationSpan> spans;
};

struct TranslationSearchResult
{
    QVector<TranslationMatch> matches; // in verse order
    qint64 total = 0; // occurrences in the returned verses
};

// One translation held in memory: the text of every verse, and its folded form (see
// text_folding) for searches. Read-only after loading, so threads share it without locks.
class Translation
{
public:
    // Reads a translation file: one "surah|ayah|text" line a verse, the verses of a surah
    // together and numbered from 1, the surahs in ascending order. Throws CorpusError naming
    // `name` (the file as the user knows it) and the line.
    static Translation load(const TranslationInfo &info, const QString &path, const QString &name);

    const TranslationInfo &info() const { return m_info; }
    int size() const { return m_surahs.size(); }

    // The text of a verse, or an empty view for a verse the translation does not hold. The view
    // lives as long as the translation.
    QStringView text_view(int surah, int ayah) const;
    QString text(int surah, int ayah) const { return text_view(surah, ayah).toString(); }

    // Searches the translation with the query language of the Arabic text: a phrase anywhere,
    // "#word" (or "%word%") a whole word, "word%" a word start, "%word" a word end; "!", "?" and
    // "@" are taken out of the query, and `surah` limits the search to one surah (the surah the
    // caller chose for "!" or "?"). Case is ignored, and accents of Latin and Cyrillic letters.
    // Word operators hold where the script separates words with blanks; in Chinese they match
    // as the phrase does. A query that folds to nothing finds nothing. The spans cover the
    // matched text; for a word start or end, the rest of the word too.
    TranslationSearchResult search(const QString &query,
                                   std::optional<int> surah = std::nullopt) const;
    // The same over the verses of a range only (a division).
    TranslationSearchResult search(const QString &query, const VerseSpan &range) const;
    // Whether a query folds to nothing once its operators are taken out (only operators, blanks
    // or format characters): it finds nothing, and the window and the command line refuse it.
    static bool is_empty_query(const QString &query);

    // The text with every span wrapped in `open` ... "</span>".
    static QString mark(QStringView text, const QVector<TranslationSpan> &spans,
                        const QString &open);
    // The same as rich text: the text between the marks HTML-escaped.
    static QString mark_html(QStringView text, const QVector<TranslationSpan> &spans,
                             const QString &open);

    // The memory the loaded text and its search form take, in bytes (for the benchmarks).
    qint64 memory_bytes() const;

private:
    Translation() = default;
    // Searches the positions first to last (excluded), those outside `within` left out.
    TranslationSearchResult search_positions(const QString &query, int first, int last,
                                             const std::optional<VerseSpan> &within) const;
    // The position of a verse, -1 when the translation does not hold it.
    int position(int surah, int ayah) const;
    QStringView folded(int position) const
    {
        return QStringView(m_folded).mid(m_folded_start.at(position),
                                         m_folded_start.at(position + 1)
                                             - m_folded_start.at(position));
    }

    TranslationInfo m_info;
    QString m_file; // the whole file; the texts are views into it
    QVector<int> m_surahs; // by position
    QVector<int> m_starts;
    QVector<int> m_lengths;
    QVector<int> m_surah_first; // [surah]: the position of its first verse, -1 for none
    QVector<int> m_surah_count; // [surah]: the number of its verses
    QString m_folded; // the folded texts one after the other
    QVector<int> m_folded_start; // one more than verses: the end of the last
};
