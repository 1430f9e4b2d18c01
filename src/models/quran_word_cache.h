#pragma once

#include <QString>
#include <QStringList>

class SearchEngine;

// The process-wide list of Quran words offered by the search fields, most frequent first. Loaded
// once from "quran_words.cache" (or regenerated into it) when the first search field is built.
class QuranWordCache
{
public:
    // The one instance; the engine counts only the first time and must live while it loads.
    static QuranWordCache &instance(const SearchEngine &engine);

    const QStringList &words() const { return _words; }

    // Writes a word list in the cache format: UTF-8, one word a line, no line feed at the end.
    // Throws std::runtime_error with the reason when the file cannot be written.
    static void write_cache_file(const QString &path, const QStringList &words);

    // Forgets the instance so the next call loads anew (tests only).
    static void _reset();

    QStringList _words;
    const SearchEngine *_search_engine = nullptr;
    QString _cache_file = QStringLiteral("quran_words.cache");

private:
    explicit QuranWordCache(const SearchEngine &engine);
    void _load_cache();
    void _regenerate_cache();
};
