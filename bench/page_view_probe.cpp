// The mushaf page view on the real pages: turning the pages of a spread at 1400×900 (both pages
// laid out and painted, every page visited for the first time, then again from the cache),
// opening the view the first time in the window (the font loaded, the first spread painted),
// the memory the view adds once all 604 pages have been visited, and a resize's relayout.
#include "models/divisions/divisions.h"
#include "models/mushaf/mushaf_font.h"
#include "models/mushaf/mushaf_pages.h"
#include "models/search_engine.h"
#include "process_figures.h"
#include "ui_common.h"
#include "views/mushaf/mushaf_page_view.h"
#include "views/mushaf/page_view_switch.h"
#include "views/reading/reading_session.h"

#include <QAction>
#include <QKeyEvent>

#include <algorithm>

namespace {

struct Spread
{
    double median = 0;
    double worst = 0;
    int worst_page = 0;
};

// Paints the view as the screen would, whether or not the platform shows it.
void paint(MushafPageView &view)
{
    static QImage image;
    if (image.size() != view.size())
        image = QImage(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
}

// Left through every spread of the view, each turn timed until both pages are painted.
Spread turn_all(MushafPageView &view)
{
    QVector<double> times;
    QVector<int> pages;
    view.show_page(1);
    paint(view);
    for (int turn = 0; turn < 302; ++turn) {
        QElapsedTimer timer;
        timer.start();
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &left);
        paint(view);
        times << timer.nsecsElapsed() / 1e6;
        pages << view.page();
    }
    Spread figures;
    const auto worst = std::max_element(times.begin(), times.end());
    figures.worst = *worst;
    figures.worst_page = pages[int(worst - times.begin())];
    std::sort(times.begin(), times.end());
    figures.median = times[times.size() / 2];
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    isolate_user_files(home);
    QApplication app(argc, argv);
    name_application();

    // Opening the view the first time in the window, and the memory it adds.
    auto window = open_probe_window(home);
    window->resize(1400, 900);
    spin_until([] { return false; }, 1000);
    const double list_alone = resident_mb();
    QAction *toggle = window->findChild<QAction *>(QStringLiteral("toggle_page_view"));
    QElapsedTimer open_timer;
    open_timer.start();
    toggle->trigger();
    MushafPageView *in_window = window->page_switch()->page_view();
    paint(*in_window);
    const double open_ms = open_timer.nsecsElapsed() / 1e6;
    const bool spread_in_window = in_window->shows_spread();
    std::printf("first opening in the window (font loaded, first page(s) painted): %.1f ms "
                "(view %dx%d, %s, font %s)\n",
                open_ms, in_window->width(), in_window->height(),
                spread_in_window ? "two pages" : "one page", qPrintable(in_window->font_family()));
    const Spread window_turns = turn_all(*in_window);
    const double visited = resident_mb();
    const int cached_pages = in_window->cached_pages();
    std::printf("turning in the window by Left (first visits, with the session and the list "
                "following): median %.2f ms, worst %.2f ms (page %d)\n",
                window_turns.median, window_turns.worst, window_turns.worst_page);
    std::printf("memory: list alone %.1f MB, page view open with 604 pages visited %.1f MB: "
                "+%.1f MB (%d pages cached)\n",
                list_alone, visited, visited - list_alone, cached_pages);

    // Turning the pages of a spread at exactly 1400×900, in a view of its own.
    ReadingSession session;
    MushafPageView view(&session, MushafPages::of_running_program(),
                        Divisions::of_running_program(), window->corpus().get_chapters_names(),
                        nullptr, mushaf_font::file(window->corpus().layout()));
    view.resize(1400, 900);
    view.show();
    view.ensure_font();
    const Spread first = turn_all(view);
    std::printf("turning a 1400x900 spread, first visits (both pages laid out and painted): "
                "median %.2f ms, worst %.2f ms (page %d)\n",
                first.median, first.worst, first.worst_page);
    const Spread cached = turn_all(view);
    std::printf("the same from the cache: median %.2f ms, worst %.2f ms (page %d)\n", cached.median,
                cached.worst, cached.worst_page);

    // A resize: the shown spread laid out again at the new size and painted.
    QVector<double> resizes;
    view.show_page(42);
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        view.resize(i % 2 ? QSize(1400, 900) : QSize(1300, 860));
        paint(view);
        resizes << timer.nsecsElapsed() / 1e6;
    }
    std::sort(resizes.begin(), resizes.end());
    std::printf("resize relayout of the shown spread: median %.2f ms, worst %.2f ms\n",
                resizes[resizes.size() / 2], resizes.last());
    return 0;
}
