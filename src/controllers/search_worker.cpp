/*
 * Carries out one planned search on a thread of its own and reports by signals. run() calls
 * execute(), which picks the engine or translation call by method, then emits the rows, and after
 * them the row sizes in batches if a measure was set. The setters take no lock, so the range,
 * translation and measure must be set before the thread starts.
 */
#include "controllers/search_worker.h"

#include "controllers/search_request.h"
#include "models/search_engine.h"
#include "models/translations/translation_rows.h"

#include <QRegularExpression>

#include <climits>
#include <exception>

SearchWorker::SearchWorker(const SearchEngine &search_engine, SearchMethod method,
                           const QString &query, const QStringList &highlight_words,
                           std::optional<int> surah_to_search, QObject *parent)
    : QThread(parent)
    , m_search_engine(search_engine)
    , m_method(method)
    , m_query(query)
    , m_highlight_words(highlight_words)
    , m_surah_to_search(surah_to_search)
{
    // A queued signal copies its arguments into an event, which works only for types the
    // meta-object system knows.
    qRegisterMetaType<VerseResults>("VerseResults");
    qRegisterMetaType<SearchMethod>("SearchMethod");
    qRegisterMetaType<QVector<quint64>>("QVector<quint64>");
    qRegisterMetaType<QVector<QSize>>("QVector<QSize>");
    // The occurrences of each row, which results_ready carries across threads.
    qRegisterMetaType<QVector<int>>("QVector<int>");
}

SearchWorker::Outcome SearchWorker::execute() const
{
    Outcome outcome;
    const SearchEngine &engine = m_search_engine;
    // The range is tested first, so it wins over a surah when both are set. This branch does not
    // use the highlight words.
    if (m_method == SearchMethod::Text && m_range) {
        SearchEngine::PendingRows pending = engine.search_rows(m_query, *m_range);
        outcome.rows.reserve(pending.size());
        for (int i = 0; i < pending.size(); ++i)
            outcome.rows.append(pending.row(i));
        outcome.total_occurrences = pending.total();
        outcome.occurrences = pending.occurrences();
    } else if (m_method == SearchMethod::Text) {
        const SearchEngine::SearchResult found = m_surah_to_search
            ? engine.search_in_surah(m_query, *m_surah_to_search, m_highlight_words)
            : engine.search_verses(m_query, m_highlight_words);
        outcome.rows = found.rows;
        outcome.total_occurrences = found.total;
        outcome.occurrences = found.occurrences;
    } else if (m_method == SearchMethod::Translation) {
        // Without a translation the outcome stays empty and no error is raised.
        if (m_translation) {
            translation_rows::Found found = m_range
                ? translation_rows::search(engine, *m_translation, m_query, *m_range)
                : translation_rows::search(engine, *m_translation, m_query, m_surah_to_search);
            outcome.rows = std::move(found.rows);
            outcome.total_occurrences = found.total;
            outcome.occurrences = std::move(found.occurrences);
        }
    } else if (m_method == SearchMethod::Surah) {
        // Text that is no number falls back to surah 1, but "0" is a number and goes to the engine
        // as 0.
        const int surah = parse_decimal(m_query).value_or(1);
        outcome.rows = engine.search_by_surah(surah, m_highlight_words);
    } else if (m_method == SearchMethod::SurahRange) {
        // "2" means the whole of surah 2, "2 5" its verse 5 alone and "2 5 7" its verses 5 to 7.
        // An unreadable third part counts as the second, and an empty query gives verse 1 of surah
        // 1.
        const QStringList parts
            = m_query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        int surah = 1;
        int first = 1;
        int last = 1;
        if (!parts.isEmpty()) {
            surah = parse_decimal(parts.at(0)).value_or(1);
            if (parts.size() == 1) {
                last = engine.get_verse_count(surah);
            } else {
                first = parse_decimal(parts.at(1)).value_or(1);
                last = parts.size() == 2 ? first : parse_decimal(parts.at(2)).value_or(first);
            }
        }
        // The engine lists every number of a range, existing or not; a range typed past the
        // end of the surah (or a huge number) would otherwise fill the list with empty rows.
        last = qMin(last, engine.get_verse_count(surah));
        // In a surah of 7 verses "1 5 300" lists 5 to 7. Only the end is capped: "1 9" arrives
        // here as first 9, last 7.
        outcome.rows = engine.search_by_surah_ayah(surah, first, last, m_highlight_words);
    }
    return outcome;
}

void SearchWorker::run()
{
    // An exception that left run() would end the program, so each one becomes an error signal.
    try {
        const Outcome outcome = execute();
        // The rows go out before any measuring, so the list need not wait for it. The signal
        // carries an int, hence the cap on the 64-bit total.
        emit results_ready(m_method, outcome.rows,
                           int(qMin<qint64>(outcome.total_occurrences, INT_MAX)),
                           outcome.occurrences);
        if (!m_row_measure)
            return;
        // Small chunks, so the list has the sizes of the next batch before it reveals it.
        constexpr int chunk = 25;
        QVector<quint64> keys;
        QVector<QSize> sizes;
        for (const VerseResult &row : outcome.rows) {
            // Asked before each row, so a stop takes effect after at most one more measurement.
            // Batches already sent stand, and the unfinished one is dropped.
            if (isInterruptionRequested())
                return; // a newer search replaced these rows
            const std::pair<quint64, QSize> measured = m_row_measure(row);
            keys << measured.first;
            sizes << measured.second;
            if (keys.size() == chunk) {
                // Entry i of keys belongs to entry i of sizes, so both are filled and cleared
                // together.
                emit rows_measured(keys, sizes);
                keys.clear();
                sizes.clear();
            }
        }
        // The remainder: 60 rows go out as 25, 25 and 10, while 50 leave nothing to send here.
        if (!keys.isEmpty())
            emit rows_measured(keys, sizes);
    } catch (const std::exception &e) {
        // A throw from the row measure lands here too, so an error can follow results that were
        // already delivered.
        emit error_occurred(QString::fromUtf8(e.what()));
    } catch (...) {
        emit error_occurred(QStringLiteral("unknown failure"));
    }
}
