// The statistics of a search in the window: opening the statistics window with its two charts
// for "الله" (1,746 verses) until it is shown and its charts are
// painted, and the suggestions for a misspelt whole word that finds nothing, with the word index
// built on first use and already built.
#include "models/search_engine.h"
#include "models/statistics/search_suggestions.h"
#include "ui_common.h"
#include "views/dialogs/statistics/statistics_dialog.h"
#include "views/search_statistics_commands.h"

#include <QtCharts/QChartView>

#include <algorithm>

namespace {

// Counts the paints of the per-surah chart, wherever the window is made (the window may paint
// while it is being shown, before the probe sees it).
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->parent()
            && watched->parent()->objectName() == u"surah_chart")
            ++paints;
        return false;
    }
};

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

bool listed(MainWindow &w, const QString &query)
{
    return spin_until([&] {
        const auto &search = w.statistics_commands()->listed();
        return search && search->query == query;
    });
}

} // namespace

int main(int argc, char *argv[])
{
    keep_freed_heap_for_reuse();
    QTemporaryDir home;
    isolate_user_files(home);
    QApplication app(argc, argv);
    name_application();

    const std::unique_ptr<MainWindow> owned = open_probe_window(home);
    MainWindow &window = *owned;
    const QString word = QStringLiteral("الله");
    window.run_search(SearchMethod::Text, word);
    if (!listed(window, word)) {
        std::printf("the search for \"الله\" was never listed\n");
        return 1;
    }
    spin_until([] { return false; }, 300);

    const int runs = 7;
    QVector<double> opens;
    for (int i = 0; i < runs; ++i) {
        PaintCounter counter;
        app.installEventFilter(&counter);
        QElapsedTimer timer;
        timer.start();
        window.show_search_statistics();
        StatisticsDialog *dialog = window.statistics_commands()->window();
        if (!dialog) {
            std::printf("the statistics window did not open\n");
            return 1;
        }
        if (!spin_until([&] { return counter.paints > 0; })) {
            std::printf("the chart was never painted\n");
            return 1;
        }
        opens << timer.nsecsElapsed() / 1e6;
        app.removeEventFilter(&counter);
        dialog->close();
        // No event loop runs here: the closed window is deleted by hand-delivered events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        spin_until([&] { return window.statistics_commands()->window() == nullptr; });
        spin_until([] { return false; }, 100);
    }
    std::printf("statistics window for \"الله\" (%d verses) shown and its chart painted: first "
                "%.1f ms, median of %d %.1f ms\n",
                int(window.statistics_commands()->listed()->found.size()), opens.first(), runs,
                median(opens));

    // Suggestions for a whole word that finds nothing, counted over the whole text.
    const SearchEngine &engine = *window.search_engine();
    const QString misspelt = QStringLiteral("#الرحمان");
    const auto verses_of = [&engine](const QString &query) {
        return engine.search_rows(query, std::nullopt).size();
    };
    QVector<double> first_use;
    QVector<double> built;
    QVector<SearchSuggestion> found;
    for (int i = 0; i < runs; ++i) {
        WordIndexes indexes(engine);
        QElapsedTimer timer;
        timer.start();
        found = search_suggestions(indexes, misspelt, verses_of, 5);
        first_use << timer.nsecsElapsed() / 1e6;
        timer.restart();
        search_suggestions(indexes, misspelt, verses_of, 5);
        built << timer.nsecsElapsed() / 1e6;
    }
    QStringList offered;
    for (const SearchSuggestion &s : qAsConst(found))
        offered << QStringLiteral("%1 (%2)").arg(s.query).arg(s.verses);
    std::printf("suggestions for \"%s\": %s\n", qPrintable(misspelt),
                qPrintable(offered.join(QStringLiteral(", "))));
    std::printf("suggestions, median of %d: %.1f ms with the word index built on first use, "
                "%.1f ms with it built\n",
                runs, median(first_use), median(built));

    // The same in the window: the search that finds nothing until its suggestions are offered.
    QVector<double> in_window;
    int offered_in_window = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.run_search(SearchMethod::Text, misspelt);
        listed(window, misspelt);
        in_window << timer.nsecsElapsed() / 1e6;
        offered_in_window = window.statistics_commands()->suggestions().size();
        window.run_search(SearchMethod::Text, word);
        listed(window, word);
    }
    std::printf("search \"%s\" listed with its %d suggestions offered, median of 3: %.1f ms\n",
                qPrintable(misspelt), offered_in_window,
                median(in_window));
    return 0;
}
