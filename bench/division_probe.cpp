// The divisions in the window: listing juz 30 (564 verses across 37 surahs) until its rows are
// in the model, and until every row is shown and measured; surah 2 and the "الله" search beside
// it, the lists whose rows now carry the division marks.
#include "models/quran_model.h"
#include "ui_common.h"
#include "views/delegates.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QListView>
#include <QSignalBlocker>

#include <algorithm>
#include <functional>

namespace {

void settle(MainWindow &w)
{
    spin_until([&] {
        return w.model()->rowCount() == w.model()->results().size()
            && !w.delegate()->has_pending_measures();
    });
    spin_until([] { return false; }, 200);
}

struct Times
{
    double in_model = -1;
    double all_shown = -1;
};

// The rows of the request, without the pinned verses shown above every list.
int listed_rows(const MainWindow &w)
{
    const VerseResults &rows = w.model()->results();
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const VerseResult &row) { return !row.is_pinned; }));
}

Times time_listing(MainWindow &w, const std::function<void()> &list, int rows)
{
    Times times;
    QElapsedTimer timer;
    timer.start();
    list();
    if (spin_until([&] { return listed_rows(w) == rows; }))
        times.in_model = timer.nsecsElapsed() / 1e6;
    // The pinned verses above the list count among the model's rows.
    if (spin_until([&] {
            return w.model()->rowCount() == w.model()->results().size()
                && !w.delegate()->has_pending_measures();
        }))
        times.all_shown = timer.nsecsElapsed() / 1e6;
    settle(w);
    return times;
}

Times median(QVector<Times> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const Times &a, const Times &b) { return a.in_model < b.in_model; });
    Times m = runs.at(runs.size() / 2);
    std::sort(runs.begin(), runs.end(),
              [](const Times &a, const Times &b) { return a.all_shown < b.all_shown; });
    m.all_shown = runs.at(runs.size() / 2).all_shown;
    return m;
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
    settle(window);

    const int runs = 7;
    QVector<Times> juz;
    QVector<Times> surah;
    QVector<Times> search;
    for (int i = 0; i < runs; ++i) {
        juz << time_listing(
            window, [&] { window.list_division(DivisionKind::Juz, 30); }, 564);
        surah << time_listing(
            window, [&] { window.handle_surah_selection(1); }, 286);
        search << time_listing(
            window,
            [&] {
                {
                    const QSignalBlocker blocker(window.search_method_combo());
                    window.search_method_combo()->setCurrentIndex(0);
                }
                window.search_input()->setText(QStringLiteral("الله"));
                window.search();
            },
            1746);
    }
    const auto report = [runs](const char *what, const Times &t) {
        std::printf("%s, median of %d: rows in the model after %.1f ms, every row shown and "
                    "measured after %.1f ms\n",
                    what, runs, t.in_model, t.all_shown);
    };
    report("juz 30 listed (564 rows)", median(juz));
    report("surah 2 listed (286 rows)", median(surah));
    report("search \"الله\" (1746 rows)", median(search));
    return 0;
}
