// The course picker, the course manager and the course text export on a store of 1,000
// courses, one of them holding 300 entries, over the shipped text.
#include "../tests/ui/stub_user_data_host.h"
#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/courses/course_text_export.h"
#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "ui_common.h"
#include "utils/json_writer.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/courses/course_selection_dialog.h"

#include <QDir>
#include <QJsonArray>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The search terms entries() cycles through by n % 5, so with seed 1 the entry at i = 1 has n = 2
// and searches for the third word.
const QStringList kWords{QStringLiteral("رحمة"), QStringLiteral("الصلاة"), QStringLiteral("نور"),
                         QStringLiteral("الجنة"), QStringLiteral("صبر")};

QJsonObject note(int i)
{
    QJsonObject item = new_note_item(QStringLiteral("Mon Jan 1 10:00:00 2024"));
    // toObject() returns a copy, so the changed user_data has to be inserted back into item below
    // or the content would be lost.
    QJsonObject user_data = item.value(QStringLiteral("user_data")).toObject();
    user_data.insert(QStringLiteral("content"),
                     QStringLiteral("ملاحظة %1 عن الدرس\nسطر ثان للملاحظة").arg(i));
    item.insert(QStringLiteral("user_data"), user_data);
    return item;
}

// Verse ranges, searches and notes in turn.
QJsonArray entries(int count, int seed)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        const int n = seed + i;
        // For n = 7 this gives surah 8, ayahs 3 to 6. The last ayah is the first plus n % 4, so a
        // range spans one to four verses and does not run backwards.
        if (i % 3 == 0)
            items.append(verse_range_item({1 + n % 114, 1 + n % 5, 1 + n % 5 + n % 4}));
        else if (i % 3 == 1)
            items.append(search_item(kWords.at(n % kWords.size())));
        else
            items.append(note(n));
    }
    return items;
}

struct Store
{
    // Declared before db so that the store is destroyed first and its folder removed after it.
    QTemporaryDir dir;
    std::unique_ptr<DbManager> db;
    qint64 large_id = 0;
};

// Fills the store on the first call and returns the same one afterwards, with s.db serving as the
// mark that this has been done. DbManager comes first because the raw INSERT below needs the
// courses table to exist at db_path().
Store &store()
{
    static Store s;
    if (s.db)
        return s;
    s.db = std::make_unique<DbManager>(s.dir.path());
    const QString name = QStringLiteral("bench-courses");
    {
        // The inner block ends the lives of raw and q before removeDatabase(), which must not run
        // while a connection or query object still uses that name.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        raw.setDatabaseName(s.db->db_path());
        raw.open();
        QSqlQuery q(raw);
        // One transaction for all the rows; otherwise SQLite would commit each of the 1,000
        // inserts separately.
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO courses (id, title, items) VALUES (?, ?, ?)"));
        for (int id = 1; id <= 1000; ++id) {
            // The large course sits in the middle of the list, not at its top.
            const QJsonArray items = entries(id == 500 ? 300 : 6, id);
            q.addBindValue(id);
            q.addBindValue(QStringLiteral("درس رقم %1").arg(id));
            // fromLatin1() turns each byte into one character, so the Arabic text survives only if
            // canonical() writes it as ASCII escapes.
            q.addBindValue(QString::fromLatin1(JsonWriter::canonical(items)));
            q.exec();
        }
        QSqlQuery(raw).exec(QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(name);
    // Must stay the id that gets 300 entries in the loop above.
    s.large_id = 500;
    return s;
}

SearchEngine &engine()
{
    static SearchEngine instance(ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT)));
    return instance;
}

// The main window as far as the course dialogs see it.
class BenchHost final : public StubUserDataHost
{
public:
    // The leading :: selects this file's store() function over any inherited member of that name.
    BenchHost() { use_store(*::store().db, engine()); }
};

// Made after the application object and deleted before it, with the dialogs it parents.
std::unique_ptr<BenchHost> bench_host;

BenchHost &host()
{
    if (!bench_host)
        bench_host = std::make_unique<BenchHost>();
    return *bench_host;
}

// Waits until the native window exists and is exposed, delivers the pending events, then paints at
// once with repaint(), so the painting falls within the caller's timing.
void settle(QWidget &widget)
{
    spin_until([&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); });
    QCoreApplication::processEvents();
    widget.repaint();
}

void BM_PickerFilledAndShown(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // Built anew in each pass, so the time covers filling the list, showing it and destroying
        // the dialog.
        CourseSelectionDialog picker(*store().db, &host().window);
        picker.show();
        settle(picker);
        rows = picker.course_list->count();
    }
    state.counters["courses"] = rows;
}
BENCHMARK(BM_PickerFilledAndShown)->Unit(benchmark::kMillisecond);

CourseManagerDialog &manager()
{
    static CourseManagerDialog *dialog = [] {
        // Has to come before the dialog is constructed, and changes the working directory of the
        // whole process.
        QDir::setCurrent(store().dir.path()); // its recovery folder
        auto *d
            = new CourseManagerDialog(*store().db, engine(), host().app, host(), &host().window);
        d->show();
        settle(*d);
        return d;
    }();
    return *dialog;
}

void BM_LoadLargeCourse(benchmark::State &state)
{
    CourseManagerDialog &d = manager();
    for (auto _ : state) {
        d.load_course(store().large_id);
        QCoreApplication::processEvents();
        d.repaint();
    }
    state.counters["entries"] = d.model->rowCount();
}
BENCHMARK(BM_LoadLargeCourse)->Unit(benchmark::kMillisecond);

// Selecting a search entry for "الله": the search, its 1,746 lines in the preview pane, and
// the pane painted.
void BM_SearchPreviewAllah(benchmark::State &state)
{
    CourseManagerDialog &d = manager();
    // The note becomes row 0 and the search row 1, giving the loop a row to move away to.
    const qint64 id = store().db->save_course({}, QStringLiteral("preview"),
                                              {note(1), search_item(QStringLiteral("الله"))});
    d.load_course(id);
    for (auto _ : state) {
        state.PauseTiming();
        // Goes back to the note untimed, since selecting a row that is already current would not
        // trigger the search again.
        d.course_list->setCurrentIndex(d.model->index(0));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        d.course_list->setCurrentIndex(d.model->index(1));
        d.preview->repaint();
    }
    state.counters["lines"] = d.preview->blockCount();
    // Takes the extra course out again, so the store returns to its 1,000 courses however often
    // the benchmark function is run.
    store().db->delete_course(id);
}
BENCHMARK(BM_SearchPreviewAllah)->Unit(benchmark::kMillisecond);

// The text of a 50-entry course with a search for "الله", written to a file.
void BM_TextExportFifty(benchmark::State &state)
{
    QJsonArray items = entries(49, 7);
    // Brings the 49 generated entries to 50.
    items.insert(20, search_item(QStringLiteral("الله")));
    const QString path = store().dir.filePath(QStringLiteral("course.txt"));
    qint64 size = 0;
    for (auto _ : state) {
        const QString text = course_text(course_text_lines(QStringLiteral("درس"), items, engine()));
        // A result that tests true means the write failed.
        if (write_course_text(path, text))
            state.SkipWithError("the file could not be written");
        size = text.size();
    }
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_TextExportFifty)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    return run_window_benchmarks(
        argc, argv,
        [] {
            // Building the engine and the store here keeps their cost out of the first benchmark
            // that asks for them.
            engine();
            store();
        },
        [] { bench_host.reset(); });
}
