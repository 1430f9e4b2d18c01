// Measures the window as a user meets it: start-up until the first surah is listed and the peak
// memory, a text search until its rows are in the model, how long the event loop is kept from
// turning while thousands of rows are revealed, and closing: from the Exit command (Ctrl+Q) to
// the end of the process.
#include "controllers/backup_worker.h"
#include "controllers/search_request.h"
#include "controllers/search_worker.h"
#include "models/quran_model.h"
#include "ui_common.h"
#include "views/delegates.h"
#include "views/widgets/search_input.h"

#include <QAction>
#include <QComboBox>
#include <QListView>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// Reports which deliveries keep the event loop busy the longest.
class ProbeApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        // Read before delivery: the receiver (a timer's, say) may be gone after it.
        const char *receiver_class = receiver->metaObject()->className();
        const int event_type = int(event->type());
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        const double ms = timer.nsecsElapsed() / 1e6;
        if (tracing && ms > 20)
            slow << QStringLiteral("%1 ms: %2 event %3")
                        .arg(ms, 0, 'f', 1)
                        .arg(QString::fromLatin1(receiver_class))
                        .arg(event_type);
        return handled;
    }
    bool tracing = false;
    QStringList slow;

private:
    int m_depth = 0;
};

// Closing, timed from the Exit command. The last figure is taken when the process ends, after
// the application object and every static object are gone.
QElapsedTimer g_close_clock;
double g_loop_ended_ms = -1;
double g_window_gone_ms = -1;

void report_close()
{
    if (!g_close_clock.isValid())
        return;
    std::printf("close: event loop ended %.1f ms after Exit, window destroyed after %.1f ms, "
                "process ends after %.1f ms\n",
                g_loop_ended_ms, g_window_gone_ms, g_close_clock.nsecsElapsed() / 1e6);
    std::fflush(stdout);
}

QAction *exit_action(MainWindow &w)
{
    for (QAction *action : w.menuBar()->findChildren<QAction *>()) {
        if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+Q")))
            return action;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    keep_freed_heap_for_reuse(); // as the application does
    std::atexit(report_close);
    QTemporaryDir home;
    isolate_user_files(home);
    ProbeApplication app(argc, argv);
    name_application();

    // --store DIR starts on a store of one's own (a large one, say); --backup makes the start's
    // automatic backup as the program does, so the two starts can be compared side by side.
    const QStringList args = QCoreApplication::arguments();
    MainWindow::Setup setup{std::nullopt, home.path() + QStringLiteral("/store")};
    const int store_arg = args.indexOf(QStringLiteral("--store"));
    if (store_arg > 0 && store_arg + 1 < args.size())
        setup.data_folder = args.at(store_arg + 1);
    setup.automatic_backup = args.contains(QStringLiteral("--backup"));

    QElapsedTimer clock;
    clock.start();
    auto owned = std::make_unique<MainWindow>(setup);
    MainWindow &window = *owned;
    const double constructed = clock.nsecsElapsed() / 1e6;
    window.resize(1000, 800);
    window.show();
    const bool listed = spin_until(
        [&] { return window.listing().has_value() && window.model()->rowCount() > 0; });
    const double first_listing = clock.nsecsElapsed() / 1e6;
    const long peak_kb = peak_resident_kb();
    std::printf("start-up: window constructed in %.1f ms, first surah listed after %.1f ms%s\n",
                constructed, first_listing, listed ? "" : " (NOT LISTED)");
    std::printf("start-up: peak resident memory %.1f MB\n", peak_kb / 1024.0);
    if (setup.automatic_backup) {
        const bool done = spin_until(
            [&] { return window.backup_worker() && !window.backup_worker()->is_running(); }, 10000);
        std::printf("start-up: automatic backup %s after %.1f ms\n",
                    done ? "finished" : "NOT FINISHED", clock.nsecsElapsed() / 1e6);
    }

    // Text search for "الله": search() until the rows are in the model.
    QVector<double> runs;
    for (int i = 0; i < 15; ++i) {
        runs << time_search(window, QStringLiteral("الله"));
        // Each run starts from a window at rest: all rows revealed and measured.
        spin_until([&] {
            return window.model()->rowCount() == window.model()->results().size()
                && !window.delegate()->has_pending_measures()
                && window.findChildren<SearchWorker *>().isEmpty();
        });
        spin_until([] { return false; }, 300);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("search \"الله\" (%d rows): median %.1f ms, worst %.1f ms over %d runs\n",
                window.model()->results().size(), runs.at(runs.size() / 2), runs.last(),
                int(runs.size()));

    // Responsiveness while the rows of a search for "ا" are revealed: the longest time between
    // two turns of the event loop, seen by a timer that asks to run every millisecond.
    QElapsedTimer gap_clock;
    qint64 last = 0;
    qint64 longest_gap = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = gap_clock.nsecsElapsed();
        longest_gap = std::max(longest_gap, now - last);
        last = now;
    });
    bool complete = false;
    QObject::connect(window.model(), &QuranListModel::loading_complete, [&](int total) {
        if (total == window.model()->results().size() && total > 1000)
            complete = true;
    });
    gap_clock.start();
    ticker.start();
    app.tracing = true;
    const double search_all = time_search(window, QStringLiteral("ا"));
    spin_until(
        [&] { return complete && window.model()->rowCount() == window.model()->results().size(); },
        60000);
    spin_until([] { return false; }, 200); // the view lays out the last batch
    ticker.stop();
    app.tracing = false;
    for (const QString &line : qAsConst(app.slow))
        std::printf("  slow delivery %s\n", qPrintable(line));
    std::printf("search \"ا\": %d rows in the model after %.1f ms; all revealed; longest "
                "event-loop stall %.1f ms\n",
                window.model()->results().size(), search_all, longest_gap / 1e6);

    // Closing right after a large search, as the user does: Exit (Ctrl+Q) from the menu, then
    // the event loop ends, the window and the application go and the process exits. A search
    // of "ا" is started just before, so its worker is still busy when the window closes.
    QAction *exit = exit_action(window);
    if (!exit) {
        std::printf("close: no Exit command found\n");
        return 1;
    }
    time_search(window, QStringLiteral("ا"));
    QTimer::singleShot(0, [exit] {
        g_close_clock.start();
        exit->trigger();
    });
    app.exec();
    g_loop_ended_ms = g_close_clock.nsecsElapsed() / 1e6;
    owned.reset();
    g_window_gone_ms = g_close_clock.nsecsElapsed() / 1e6;
    return 0;
}
