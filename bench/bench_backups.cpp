// The automatic backup and the restore of a store holding 5,000 notes, 2,500 bookmarks,
// 200 courses and 100,000 dictionary words: the copy with its checks, the listing with the counts
// read from every file, and a restore (which checks the file, saves the store as one more backup
// and puts the copy in place).

#include "models/database/db_manager.h"
#include "models/database/store_backups.h"
#include "sql_fill.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<DbManager> db;
};

Fixture &populated()
{
    static Fixture fixture;
    if (fixture.db)
        return fixture;
    fixture.db = std::make_unique<DbManager>(fixture.dir.path());
    fill_store_by_sql(
        fixture.db->db_path(),
        {sql_spread_notes(5000),
         sql_spread_bookmarks(2500),
         sql_series(100000)
             + QStringLiteral("INSERT INTO word_dictionary (word, definition)"
                              " SELECT 'كلمة' || i, 'تعريف الكلمة ' || i || ' مع شرح أطول قليلا'"
                              " || char(10) || 'وسطر ثان' FROM n")});
    for (int c = 0; c < 200; ++c)
        fixture.db->save_course(std::nullopt, QStringLiteral("Course %1").arg(c),
                                verse_course_items(c));
    std::printf("store: %lld bytes\n", QFileInfo(fixture.db->db_path()).size());
    return fixture;
}

// The start's backup as the worker makes it: the store's quick check, VACUUM INTO, the copy's
// integrity check, the rename and the rotation.
void BM_make_backup(benchmark::State &state)
{
    StoreBackups backups(populated().dir.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(backups.make_backup());
}
BENCHMARK(BM_make_backup)->Unit(benchmark::kMillisecond)->Iterations(10);

// The restore dialog's list: the counts read from each of the seven files.
void BM_list_backups(benchmark::State &state)
{
    StoreBackups backups(populated().dir.path());
    while (backups.backup_files().size() < StoreBackups::keep_count)
        backups.make_backup();
    for (auto _ : state)
        benchmark::DoNotOptimize(backups.list());
}
BENCHMARK(BM_list_backups)->Unit(benchmark::kMillisecond);

// A restore of the newest backup: its copy and check, the backup of the store it replaces, the
// rename and the opening of the restored store.
void BM_restore(benchmark::State &state)
{
    StoreBackups backups(populated().dir.path());
    if (backups.backup_files().isEmpty())
        backups.make_backup();
    for (auto _ : state) {
        state.PauseTiming();
        const QString newest = backups.backup_files().first();
        state.ResumeTiming();
        benchmark::DoNotOptimize(backups.restore(newest));
    }
}
BENCHMARK(BM_restore)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
