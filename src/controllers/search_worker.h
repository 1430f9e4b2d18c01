#pragma once

#include "models/search_method.h"
#include "models/verse_result.h"
#include "models/verse_span.h"

#include <QSize>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class SearchEngine;
class Translation;

// Runs one search off the GUI thread. It only reads the corpus, which never changes after
// loading, and hands its rows back through a queued signal. One worker per search.
class SearchWorker : public QThread
{
    Q_OBJECT

public:
    SearchWorker(const SearchEngine &search_engine, SearchMethod method, const QString &query,
                 const QStringList &highlight_words = {},
                 std::optional<int> surah_to_search = std::nullopt, QObject *parent = nullptr);

    // The body of the thread, callable directly (tests, benchmarks).
    struct Outcome
    {
        VerseResults rows;
        qint64 total_occurrences = 0;
        QVector<int> occurrences; // of each row of a text or translation search
    };
    Outcome execute() const;

    // After its rows are delivered, the worker measures them for the list, in list order, so
    // that revealing thousands of rows does not lay each one out on the GUI thread. The
    // function gives a row's cache key and size; it must be safe to call on this thread.
    using RowMeasure = std::function<std::pair<quint64, QSize>(const VerseResult &)>;
    void set_row_measure(RowMeasure measure) { m_row_measure = std::move(measure); }
    // A Text search over these verses only (a listed division), in place of a surah.
    void set_range(const std::optional<VerseSpan> &range) { m_range = range; }
    // The translation a search of the translation method looks in.
    void set_translation(std::shared_ptr<const Translation> translation)
    {
        m_translation = std::move(translation);
    }

signals:
    void results_ready(SearchMethod method, const VerseResults &results, int total_occurrences,
                       const QVector<int> &occurrences);
    void error_occurred(const QString &message);
    void rows_measured(const QVector<quint64> &keys, const QVector<QSize> &sizes);

protected:
    void run() override;

private:
    const SearchEngine &m_search_engine;
    SearchMethod m_method;
    QString m_query;
    QStringList m_highlight_words;
    std::optional<int> m_surah_to_search;
    std::optional<VerseSpan> m_range;
    RowMeasure m_row_measure;
    std::shared_ptr<const Translation> m_translation;
};
