// The window with a translation shown: the "الله" search until its rows are in the model with
// no translation shown and with English shown; switching the language while surah 2 is listed,
// until the rows on screen are laid out and painted again and until every row is measured; and
// showing and hiding the line.
#include "models/quran_model.h"
#include "models/translations/translation_library.h"
#include "ui_common.h"
#include "views/delegates.h"
#include "views/translation_commands.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QListView>
#include <QSignalBlocker>

#include <algorithm>

namespace {

void settle(MainWindow &w)
{
    spin_until([&] {
        return w.model()->rowCount() == w.model()->results().size()
            && !w.delegate()->has_pending_measures();
    });
    spin_until([] { return false; }, 300);
}

double median_search(MainWindow &w, const QString &query, int runs)
{
    QVector<double> times;
    for (int i = 0; i < runs; ++i) {
        times << time_search(w, query);
        settle(w);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Paints counted on the list's viewport.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct SwitchTimes
{
    double painted = -1; // the rows on screen laid out and painted with the new line
    double measured = -1; // every row of the list measured
};

SwitchTimes time_switch(MainWindow &w, PaintCounter &counter, const QString &code)
{
    SwitchTimes times;
    const int paints = counter.paints;
    QElapsedTimer timer;
    timer.start();
    w.translation_commands()->show_translation(code);
    if (spin_until([&] { return counter.paints > paints; }))
        times.painted = timer.nsecsElapsed() / 1e6;
    if (spin_until([&] { return !w.delegate()->has_pending_measures(); }))
        times.measured = timer.nsecsElapsed() / 1e6;
    spin_until([] { return false; }, 300);
    return times;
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

    // Loading a translation, as the first Ctrl+L does (a fresh library: nothing cached).
    {
        TranslationLibrary library;
        QElapsedTimer timer;
        timer.start();
        library.get(QStringLiteral("en"));
        std::printf("loading the English translation: %.1f ms\n", timer.nsecsElapsed() / 1e6);
    }

    const int runs = 15;
    const double without = median_search(window, QStringLiteral("الله"), runs);
    window.translation_commands()->show_translation(QStringLiteral("en"));
    settle(window);
    const double with = median_search(window, QStringLiteral("الله"), runs);
    std::printf("search \"الله\" to rows in the model (%d rows), median of %d: %.1f ms without a "
                "translation, %.1f ms with English shown (%.2fx)\n",
                window.model()->results().size(), runs, without, with, with / without);

    // Surah 2 listed, the reader on verse 150 in the middle of the view.
    window.list_surah(2);
    settle(window);
    window.show_verse_in_surah(2, 150);
    settle(window);
    PaintCounter counter;
    window.results_view()->viewport()->installEventFilter(&counter);
    const QStringList codes{QStringLiteral("fr"), QStringLiteral("zh"), QStringLiteral("ur"),
                            QStringLiteral("ru"), QStringLiteral("en")};
    for (const QString &code : codes) {
        const SwitchTimes t = time_switch(window, counter, code);
        const QModelIndex current = window.results_view()->currentIndex();
        const bool in_view = current.isValid()
            && window.results_view()->viewport()->rect().intersects(
                window.results_view()->visualRect(current));
        std::printf("surah 2 listed, switch to %s: painted after %.1f ms, all 286 rows measured "
                    "after %.1f ms; verse %d %s\n",
                    qPrintable(code), t.painted, t.measured,
                    current.data(Qt::UserRole).value<VerseResult>().ayah,
                    in_view ? "in view" : "NOT IN VIEW");
    }
    for (const QString &code : {QString(), QStringLiteral("en")}) {
        const SwitchTimes t = time_switch(window, counter, code);
        std::printf("surah 2 listed, %s: painted after %.1f ms, all rows measured after %.1f ms\n",
                    code.isEmpty() ? "hiding the line" : "showing it again", t.painted,
                    t.measured);
    }
    return 0;
}
