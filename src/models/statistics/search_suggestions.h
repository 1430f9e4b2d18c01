#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class SearchEngine;

// The words of the text, as the search compares them, with the number of verses each is in.
class WordIndex
{
public:
    struct Word
    {
        QString text;
        int verses = 0;
    };

    // The words of the normalized text, or of the text as written when hamza forms are kept.
    WordIndex(const SearchEngine &engine, bool preserve_hamza);

    bool preserves_hamza() const { return m_preserve_hamza; }
    int size() const { return m_words.size(); }
    // The verses a word is in, 0 for a word the text does not have.
    int verses_of(const QString &word) const { return m_verses.value(word); }
    // The words one edit away from `word` (one letter changed, added or taken away; never the
    // word itself), those in the most verses first, then in code point order.
    QVector<Word> within_one_edit(const QString &word) const;

private:
    bool m_preserve_hamza;
    QVector<Word> m_words; // those in the most verses first
    QHash<QString, int> m_verses;
};

// The two word indexes of a text, each made when it is first asked for. Not for two threads.
class WordIndexes
{
public:
    explicit WordIndexes(const SearchEngine &engine) : m_engine(engine) { }
    const WordIndex &of(bool preserve_hamza);

private:
    const SearchEngine &m_engine;
    std::unique_ptr<WordIndex> m_plain;
    std::unique_ptr<WordIndex> m_kept;
};

// Whether two words are at most one edit apart (equal ones are).
bool within_one_edit(QStringView a, QStringView b);

// A query to try instead of one that found nothing, and the verses it finds.
struct SearchSuggestion
{
    QString query;
    int verses = 0;
};

// What to try when `query` found nothing: for each word of its term, up to `per_word` queries
// with the word replaced by a word of the text one edit away (for a phrase, only its words the
// text does not have, unless it has them all), then the same query with the other hamza
// setting. Every suggestion keeps the query's kind and scope tokens, and is offered only when
// `verses_of` (the caller's search, in the caller's scope) finds verses for it. `indexes`
// gives the word index of the query's hamza setting.
QVector<SearchSuggestion> search_suggestions(WordIndexes &indexes, const QString &query,
                                             const std::function<int(const QString &)> &verses_of,
                                             int per_word = 5);
