// The distribution strip on the real text, in a 1000×800 window: for "ا" (6,149 verses) and
// "الله", the time from the list holding the search's rows until the strip has its data (the
// rest of the listing, the found verses gathered from the rows, and the strip's counts and
// shades), the strip's own share of it, and the time one paint of the strip takes.
#include "ui_common.h"
#include "views/search_statistics_commands.h"
#include "views/widgets/distribution_strip.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

double median(QVector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs.isEmpty() ? -1 : runs.at(runs.size() / 2);
}

template<typename Work>
double median_ms(int runs, Work work)
{
    QVector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    return median(times);
}

struct Figures
{
    int verses = 0;
    double search_ms = -1; // search() until the model holds the rows
    double rows_to_strip_ms = -1; // the model's reset until the strip has the search
    double strip_data_ms = -1; // the strip's counts and shades alone
    double paint_ms = -1; // repaint() of the strip on screen
    double render_ms = -1; // the strip drawn into an image
};

Figures measure(MainWindow &w, const QString &query, int runs)
{
    Figures figures;
    QVector<double> searches;
    QVector<double> beyond;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer since_rows;
        double rows_to_strip = -1;
        const auto reset = QObject::connect(w.model(), &QAbstractItemModel::modelReset,
                                            [&] { since_rows.start(); });
        // Connected after the strip: runs once the strip has taken the search.
        const auto listed = QObject::connect(
            w.statistics_commands(), &SearchStatisticsCommands::listed_changed, [&] {
                if (w.statistics_commands()->listed() && since_rows.isValid())
                    rows_to_strip = since_rows.nsecsElapsed() / 1e6;
            });
        searches << time_search(w, query);
        spin_until([&] { return rows_to_strip >= 0; });
        beyond << rows_to_strip;
        QObject::disconnect(reset);
        QObject::disconnect(listed);
        spin_until([] { return false; }, 300);
    }
    figures.search_ms = median(searches);
    figures.rows_to_strip_ms = median(beyond);

    DistributionStrip &strip = *w.distribution_strip();
    const QVector<FoundVerse> found = w.statistics_commands()->listed()->found;
    figures.verses = found.size();
    figures.strip_data_ms = median_ms(50, [&] { strip.show_found(found); });
    figures.paint_ms = median_ms(200, [&] { strip.repaint(); });
    QImage image(strip.size(), QImage::Format_ARGB32_Premultiplied);
    figures.render_ms = median_ms(200, [&] {
        QPainter painter(&image);
        strip.render(&painter);
    });
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    keep_freed_heap_for_reuse();
    QTemporaryDir home;
    isolate_user_files(home);
    QApplication app(argc, argv);
    name_application();

    const std::unique_ptr<MainWindow> window = open_probe_window(home);
    const int runs = 7;
    for (const QString &query : {QStringLiteral("ا"), QStringLiteral("الله")}) {
        const Figures f = measure(*window, query, runs);
        std::printf("\"%s\" (%d verses), median of %d searches: rows in the model %.1f ms after "
                    "search(); from the model's reset to the strip's data %.3f ms\n",
                    qPrintable(query), f.verses, runs, f.search_ms, f.rows_to_strip_ms);
        std::printf("  the strip's counts and shades alone (median of 50): %.3f ms; one paint "
                    "of the %dx%d strip (%s, median of 200): repaint() %.3f ms, into an image "
                    "%.3f ms\n",
                    f.strip_data_ms, window->distribution_strip()->width(),
                    window->distribution_strip()->height(),
                    window->distribution_strip()->isVisible() ? "shown" : "HIDDEN", f.paint_ms,
                    f.render_ms);
    }
    return 0;
}
