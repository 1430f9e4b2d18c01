#pragma once

#include "models/verse_result.h"

#include <QStringList>
#include <QThread>

#include <optional>

class SearchEngine;

// Runs one search off the GUI thread. It only reads the corpus, which never changes after
// loading, and hands its rows back through a queued signal. One worker per search.
class SearchWorker : public QThread
{
    Q_OBJECT

public:
    SearchWorker(const SearchEngine &search_engine, const QString &method, const QString &query,
                 bool is_dark_theme, const QStringList &highlight_words = {},
                 std::optional<int> surah_to_search = std::nullopt, QObject *parent = nullptr);

    // The body of the thread, callable directly (tests, benchmarks).
    struct Outcome
    {
        VerseResults rows;
        qint64 total_occurrences = 0;
    };
    Outcome execute() const;

signals:
    void results_ready(const QString &method, const VerseResults &results, int total_occurrences);
    void error_occurred(const QString &message);

protected:
    void run() override;

private:
    const SearchEngine &m_search_engine;
    QString m_method;
    QString m_query;
    bool m_is_dark_theme;
    QStringList m_highlight_words;
    std::optional<int> m_surah_to_search;
};
