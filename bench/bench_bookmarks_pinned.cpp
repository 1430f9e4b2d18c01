// Bookmarks and pinned verses as a long-time user meets them, on the real text:
//  - Ctrl+Shift+B with 2,500 bookmarks: until the first rows are painted, and the longest time
//    the event loop is held while the rest of the list is exposed;
//  - selecting one of 50 pinned groups of 100 verses: until its verses are listed and painted;
//  - Ctrl+O during a search for "الله": until the list is shown again with the new pinned row.
// Times are wall-clock (manual time); the longest stall is reported as a counter.
#include "models/bookmark_model.h"
#include "models/database/db_manager.h"
#include "models/quran_model.h"
#include "models/search_engine.h"
#include "ui_common.h"
#include "views/dialogs/bookmarks/bookmark_dialog.h"
#include "views/dialogs/pinned/pinned_verses_dialog.h"
#include "views/user_data_commands.h"
#include "views/widgets/search_input.h"

#include <QListView>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

QTemporaryDir &data_dir()
{
    static QTemporaryDir dir;
    return dir;
}

// Raw statements on the store's file, to fill it at the sizes measured.
void exec_sql(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("bench-fill");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        for (const QString &sql : statements) {
            if (!query.exec(sql))
                std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The GUI thread's own CPU time in milliseconds. The machines these run on are shared, so the
// wall-clock times include waiting for a core; this is the work itself.
double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Notes when a widget has been painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Runs the event loop until the condition holds, sleeping while nothing happens (so that the
// thread's CPU time is the work done, not the waiting).
template<typename Condition>
void wait_until(Condition condition, int timeout_ms = 20000)
{
    QElapsedTimer total;
    total.start();
    QTimer guard;
    guard.start(50); // wakes the loop now and then to check the time
    while (!condition() && total.elapsed() < timeout_ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until the condition holds; the longest single pass in milliseconds.
template<typename Condition>
double longest_pass_until(Condition condition, int timeout_ms = 20000)
{
    QElapsedTimer total;
    total.start();
    double longest = 0;
    while (!condition() && total.elapsed() < timeout_ms) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, pass.nsecsElapsed() / 1e6);
    }
    return longest;
}

MainWindow &window()
{
    static MainWindow *instance = [] {
        auto *w = new MainWindow(MainWindow::Setup{std::nullopt, data_dir().path()});
        w->resize(1100, 760);
        w->show();
        spin_until([&] { return w->listing().has_value(); });
        return w;
    }();
    return *instance;
}

void BM_ShowBookmarks2500(benchmark::State &state)
{
    MainWindow &w = window();
    exec_sql(w.db()->db_path(),
             {QStringLiteral("DELETE FROM bookmarks"),
              QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n"
                             " WHERE i < 2499)"
                             " INSERT INTO bookmarks (surah, ayah, timestamp)"
                             " SELECT 1 + i % 114, 1 + i / 114,"
                             " datetime('2020-01-01', '+' || i || ' minutes') FROM n")});
    double worst_stall = 0;
    double first_open = -1;
    double first_open_cpu = 0;
    double cpu = 0;
    for (auto _ : state) {
        BookmarkDialog *dialog = w.findChild<BookmarkDialog *>();
        if (dialog)
            dialog->hide();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        const double cpu_start = thread_cpu_ms();
        timer.start();
        w.show_bookmarks();
        dialog = w.findChild<BookmarkDialog *>();
        PaintWatch watch(dialog->list_view->viewport());
        wait_until([&] { return watch.painted; });
        const double ms = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000);
        cpu += thread_cpu_ms() - cpu_start;
        if (first_open < 0) {
            first_open = ms;
            first_open_cpu = thread_cpu_ms() - cpu_start;
        }
        if (dialog->model->rowCount() < BookmarkModel::first_chunk)
            state.SkipWithError("fewer rows than the first chunk");
        // The rest of the list, exposed from the event loop.
        worst_stall
            = std::max(worst_stall, longest_pass_until([&] {
                           return dialog->model->rowCount() == 2500 && !dialog->model->loading();
                       }));
        if (dialog->model->rowCount() != 2500)
            state.SkipWithError("not every bookmark was exposed");
    }
    state.counters["first_open_ms"] = first_open;
    state.counters["first_open_cpu_ms"] = first_open_cpu;
    state.counters["cpu_ms"] = cpu / state.iterations();
    state.counters["worst_stall_ms"] = worst_stall;
}
BENCHMARK(BM_ShowBookmarks2500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SelectPinnedGroup(benchmark::State &state)
{
    QTemporaryDir folder;
    DbManager db(folder.path());
    QStringList fill{QStringLiteral("DELETE FROM pinned_verses"),
                     QStringLiteral("DELETE FROM pinned_groups")};
    for (int group = 1; group <= 50; ++group) {
        fill << QStringLiteral(
                    "INSERT INTO pinned_groups (id, name, active) VALUES (%1, 'g%1', %2)")
                    .arg(group)
                    .arg(group == 1 ? 1 : 0);
        fill << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                               " WHERE i < 100)"
                               " INSERT INTO pinned_verses (surah, ayah, group_id, position)"
                               " SELECT %1, i, %2, 100 - i FROM n")
                    .arg(1 + group % 3 + 1) // surahs 2 to 4, all longer than 100 verses
                    .arg(group);
    }
    exec_sql(db.db_path(), fill);
    const SearchEngine &engine = *window().search_engine();
    PinnedVersesDialog dialog(db, engine);
    dialog.show();
    spin_until([&] { return dialog.isVisible(); });
    QCoreApplication::processEvents();
    int next = 0;
    double synchronous = 0;
    double cpu = 0;
    for (auto _ : state) {
        next = (next + 7) % dialog.group_list->count();
        PaintWatch watch(dialog.verse_list->viewport());
        QElapsedTimer timer;
        const double cpu_start = thread_cpu_ms();
        timer.start();
        dialog.group_list->setCurrentRow(next);
        synchronous = std::max(synchronous, timer.nsecsElapsed() / 1e6);
        wait_until([&] { return watch.painted; });
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        cpu += thread_cpu_ms() - cpu_start;
        if (dialog.verse_list->count() != 100)
            state.SkipWithError("the group's verses were not listed");
    }
    state.counters["worst_listing_ms"] = synchronous;
    state.counters["cpu_ms"] = cpu / state.iterations();
}
BENCHMARK(BM_SelectPinnedGroup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// Ctrl+O on the given row of the list shown, pinning and unpinning in turn.
void pin_in_list(benchmark::State &state, MainWindow &w, int row)
{
    spin_until([&] { return !w.model()->has_hidden_rows(); });
    const int start_rows = w.model()->results().size();
    w.results_view()->setCurrentIndex(w.model()->index(row));
    double worst_stall = 0;
    double cpu = 0;
    for (auto _ : state) {
        const int before = w.model()->results().size();
        PaintWatch watch(w.results_view()->viewport());
        bool reset = false;
        const auto connection
            = QObject::connect(w.model(), &QAbstractItemModel::modelReset, [&] { reset = true; });
        QElapsedTimer timer;
        const double cpu_start = thread_cpu_ms();
        timer.start();
        w.pin_current_verse();
        wait_until([&] { return reset && watch.painted; });
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        cpu += thread_cpu_ms() - cpu_start;
        QObject::disconnect(connection);
        if (w.model()->results().size() == before)
            state.SkipWithError("the pinned rows did not change");
        // Let the list settle (its rows are revealed in batches) before the next toggle.
        worst_stall = std::max(worst_stall,
                               longest_pass_until([&] { return !w.model()->has_hidden_rows(); }));
        if (!w.current_result())
            state.SkipWithError("the reader lost the current verse");
    }
    state.counters["rows"] = start_rows;
    state.counters["worst_stall_ms"] = worst_stall;
    state.counters["cpu_ms"] = cpu / state.iterations();
}

void BM_PinDuringSearch(benchmark::State &state)
{
    MainWindow &w = window();
    w.search_input()->setText(QStringLiteral("الله"));
    w.search();
    spin_until([&] { return w.listing() && w.listing()->kind() == Listing::Kind::Search; });
    pin_in_list(state, w, 40);
}
BENCHMARK(BM_PinDuringSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PinInSurah2(benchmark::State &state)
{
    MainWindow &w = window();
    w.handle_surah_selection(1);
    pin_in_list(state, w, 100);
}
BENCHMARK(BM_PinInSurah2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char *argv[])
{
    return run_window_benchmarks(argc, argv, [] { window(); });
}
