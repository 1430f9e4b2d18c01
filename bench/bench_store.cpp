// Store operations on a file holding 5,000 notes, 2,500 bookmarks, 200 courses and 10,000 words.

#include "models/database/db_manager.h"
#include "sql_fill.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the operations of DbManager against one store that is built once per process. populated()
// creates and fills it on its first call, and the benchmarks fetch it before their timed loop, so
// the fill never enters a measurement. They share this store, so what the bookmark and import
// benchmarks write stays there for those that run later. Only the imports into an empty dictionary
// open a store of their own.
struct Fixture
{
    // Declared before the store so that it is destroyed after it: the connection closes first,
    // then the folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<DbManager> db;
};

// The tables must already exist, since these are plain inserts into the file at `path`. Each
// definition holds a comma, double quotes and a line feed, so the CSV benchmarks have to quote,
// double the quotes and carry a field across two lines.
void fill(const QString &path)
{
    fill_store_by_sql(
        path,
        {sql_spread_notes(5000),
         sql_spread_bookmarks(2500),
         sql_series(10000)
             + QStringLiteral("INSERT INTO word_dictionary (word, definition)"
                              " SELECT 'كلمة' || i, 'تعريف الكلمة ' || i || ', \"مع\" فاصلة'"
                              " || char(10) || 'وسطر ثان' FROM n")});
}

Fixture &populated()
{
    static Fixture fixture;
    if (!fixture.db) {
        // The order matters: opening the store creates the tables that fill() then writes to over
        // the path of the file.
        fixture.db = std::make_unique<DbManager>(fixture.dir.path());
        fill(fixture.db->db_path());
        for (int c = 0; c < 200; ++c)
            fixture.db->save_course(std::nullopt, QStringLiteral("Course %1").arg(c),
                                    verse_course_items(c));
    }
    return fixture;
}

void BM_get_all_notes(benchmark::State &state)
{
    DbManager &db = *populated().db;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.get_all_notes());
    }
}
BENCHMARK(BM_get_all_notes)->Unit(benchmark::kMillisecond);

// Opening the store: the integrity check of the file, then the schema statements (which find
// everything in place).
void BM_open_store(benchmark::State &state)
{
    const QString folder = populated().dir.path();
    for (auto _ : state) {
        // The destructor runs within the iteration too, so the time covers closing the store as
        // well as opening it.
        DbManager db(folder);
        benchmark::DoNotOptimize(db.db_path());
    }
}
BENCHMARK(BM_open_store)->Unit(benchmark::kMillisecond);

// The integrity check alone, on its own connection.
void BM_quick_check(benchmark::State &state)
{
    const QString path = populated().db->db_path();
    const QString name = QStringLiteral("bench-check");
    {
        // A connection name of its own leaves other connections alone. The inner block ends the
        // life of the query and the handle before removeDatabase(), which Qt requires: a
        // connection still in use cannot be removed properly.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        raw.setDatabaseName(path);
        raw.open();
        for (auto _ : state) {
            QSqlQuery q(raw);
            q.exec(QStringLiteral("PRAGMA quick_check"));
            q.next();
            // SQLite answers with the single row "ok" when it finds no problem; otherwise the rows
            // describe the problems.
            if (q.value(0).toString() != QLatin1String("ok"))
                state.SkipWithError("the file fails its check");
        }
    }
    QSqlDatabase::removeDatabase(name);
}
BENCHMARK(BM_quick_check)->Unit(benchmark::kMillisecond);

void BM_add_bookmark(benchmark::State &state)
{
    DbManager &db = *populated().db;
    int n = 0;
    for (auto _ : state) {
        // 50 and 7 share no factor, so the calls go through 350 different pairs before one
        // repeats: call 351 asks for (200, 1) again, as the first did.
        db.add_bookmark(200 + n % 50, 1 + n % 7);
        ++n;
    }
}
BENCHMARK(BM_add_bookmark)->Unit(benchmark::kMillisecond);

void BM_word_page_and_count(benchmark::State &state)
{
    DbManager &db = *populated().db;
    // The term fits the words numbered 1, 10 to 19, 100 to 199 and 1000 to 1999: 1 + 10 + 100 +
    // 1,000 = 1,111. The definitions do not add to this, as they have a space before the number.
    const QString term = state.range(0) == 0 ? QString() : QStringLiteral("كلمة1");
    const int page = int(state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.get_all_words(page, 50, term));
        benchmark::DoNotOptimize(db.get_total_word_count(term));
    }
}
// (no term | a term matching 1,111 words) x (first page | page 100)
BENCHMARK(BM_word_page_and_count)
    ->Args({0, 1})
    ->Args({0, 100})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_words_starting_with(benchmark::State &state)
{
    DbManager &db = *populated().db;
    for (auto _ : state) {
        // Every word of the fill begins with this letter, so the prefix rules out none of the
        // 10,000.
        benchmark::DoNotOptimize(db.get_words_starting_with(QStringLiteral("ك"), 3, 50));
        benchmark::DoNotOptimize(db.get_total_words_starting_with(QStringLiteral("ك")));
    }
}
BENCHMARK(BM_words_starting_with)->Unit(benchmark::kMillisecond);

void BM_get_active_pinned_verses_ordered(benchmark::State &state)
{
    DbManager &db = *populated().db;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.get_active_pinned_verses_ordered());
    }
}
BENCHMARK(BM_get_active_pinned_verses_ordered)->Unit(benchmark::kMillisecond);

void BM_get_all_courses(benchmark::State &state)
{
    DbManager &db = *populated().db;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.get_all_courses());
    }
}
BENCHMARK(BM_get_all_courses)->Unit(benchmark::kMillisecond);

void BM_export_words_csv(benchmark::State &state)
{
    Fixture &fixture = populated();
    const QString path = fixture.dir.filePath(QStringLiteral("export.csv"));
    for (auto _ : state) {
        fixture.db->export_words_to_csv(path);
    }
}
BENCHMARK(BM_export_words_csv)->Unit(benchmark::kMillisecond);

// Importing the exported file into an empty dictionary (10,000 new words) and back into the full
// one (10,000 replaced definitions).
void BM_import_words_csv(benchmark::State &state)
{
    Fixture &fixture = populated();
    const QString path = fixture.dir.filePath(QStringLiteral("import.csv"));
    fixture.db->export_words_to_csv(path);
    const bool into_empty = state.range(0) == 1;
    for (auto _ : state) {
        if (into_empty) {
            state.PauseTiming();
            QTemporaryDir dir;
            // Creating the store is left out of the time. Closing it and deleting its folder
            // happen at the end of this block, after the timer has resumed, and so are counted.
            DbManager empty(dir.path());
            state.ResumeTiming();
            const WordImportCounts counts = empty.import_words_from_csv(path);
            state.counters["imported"] = counts.imported;
        } else {
            const WordImportCounts counts = fixture.db->import_words_from_csv(path);
            state.counters["imported"] = counts.imported;
        }
    }
}
BENCHMARK(BM_import_words_csv)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

// A 50 MB words file of 626,798 rows (Arabic words, definitions of one or two lines) into an
// empty dictionary; the counter "peak_mb" is the process's peak resident memory afterwards.
void BM_import_50mb_words_csv(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("words.csv"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray out = "Word,Definition\r\n";
        for (int i = 0; i < 626798; ++i) {
            out += QStringLiteral("كلمة%1,\"تعريف الكلمة %1، \"\"مع\"\" فاصلة\nوسطر ثان\"\r\n")
                       .arg(i)
                       .toUtf8();
            // Written out in pieces of about 1 MB, so that the text of the whole file is never
            // held in memory and does not raise the peak reported at the end.
            if (out.size() > (1 << 20)) {
                file.write(out);
                out.clear();
            }
        }
        file.write(out);
        state.counters["file_mb"] = double(file.size()) / (1 << 20);
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir store;
        DbManager empty(store.path());
        state.ResumeTiming();
        const WordImportCounts counts = empty.import_words_from_csv(path);
        state.counters["imported"] = double(counts.imported);
    }
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmHWM: 204800 kB" loses its first six characters, is trimmed and split
        // at the space, and gives 204800 / 1024 = 200. The peak counts from the start of the
        // process, so earlier benchmarks are part of it. Where the file cannot be read, the
        // counter is not set.
        if (line.startsWith("VmHWM:"))
            state.counters["peak_mb"] = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
}
BENCHMARK(BM_import_50mb_words_csv)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to exist before the first store is opened, because Qt needs the application object to
    // load its SQL drivers.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
