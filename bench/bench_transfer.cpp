// Export and import of a full backup holding 5,000 notes, 2,500 bookmarks, 200 courses and 20
// pinned groups of 50 verses; the import with its progress log (gathered, or shown in the
// dialog's log), into an empty store and a second time into the same store; and 100,000 notes
// in one entry through the dialog.

#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "models/transfer/archive_exporter.h"
#include "models/transfer/archive_importer.h"
#include "notes_archive.h"
#include "sql_fill.h"
#include "ui_common.h"
#include "views/dialogs/transfer/data_transfer_dialog.h"
#include "views/user_prompt.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the export of a full backup and its import, both directly through the archive classes and
// through the dialog. The data is built on demand: backup() exports source(), which fills its
// store on first use, and the import benchmarks ask for the archive before their loops. Imports go
// into stores from empty_store(), never into the source, so the archive and the store behind it
// stay the same for every benchmark. All files lie in the one folder of scratch().
const SearchEngine &corpus()
{
    static const SearchEngine engine;
    return engine;
}

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// Fills the store with raw statements in one transaction (the store's own operations would
// commit each row).
void fill(DbManager &db)
{
    // Verses that exist: surah 2 has 286, surah 3 has 200.
    fill_store_by_sql(
        db.db_path(),
        {sql_series(5000)
             + QStringLiteral("INSERT INTO notes (surah, ayah, content, created)"
                              " SELECT 2 + i % 2, 1 + i % 200,"
                              " 'ملاحظة رقم ' || i || ' على الآية مع نص أطول قليلا',"
                              " datetime('2020-01-01', '+' || i || ' minutes') FROM n"),
         sql_series(2500)
             + QStringLiteral("INSERT INTO bookmarks (surah, ayah, timestamp)"
                              " SELECT 2 + i / 200, 1 + i % 200,"
                              " datetime('2020-01-01', '+' || i || ' minutes') FROM n"),
         sql_series(20)
             + QStringLiteral("INSERT INTO pinned_groups (name, active)"
                              " SELECT 'مجموعة ' || i, 0 FROM n"),
         sql_series(1000)
             + QStringLiteral("INSERT INTO pinned_verses (surah, ayah, group_id)"
                              " SELECT 2, 1 + i % 50, (SELECT id FROM pinned_groups"
                              " WHERE name = 'مجموعة ' || (i / 50)) FROM n")});
    // The courses go through the store because their entries are JSON. Each gets its verses and
    // then one note with its own number in the text, so the backup carries both kinds of entry.
    for (int c = 0; c < 200; ++c) {
        QJsonArray items = verse_course_items(c);
        items.append(QJsonObject{
            {QStringLiteral("type"), QStringLiteral("note")},
            {QStringLiteral("user_data"),
             QJsonObject{{QStringLiteral("type"), QStringLiteral("note")},
                         {QStringLiteral("content"), QStringLiteral("درس رقم %1").arg(c)}}}});
        db.save_course(std::nullopt, QStringLiteral("دورة %1").arg(c), items);
    }
}

DbManager &source()
{
    static std::unique_ptr<DbManager> db;
    if (!db) {
        db = std::make_unique<DbManager>(scratch().path() + QStringLiteral("/source"));
        fill(*db);
    }
    return *db;
}

// An empty path means that the archive has not been made yet. The first call therefore pays for
// filling the source and for the export, and has to stay outside a timed loop.
QString backup()
{
    static QString path;
    if (path.isEmpty()) {
        path = scratch().path() + QStringLiteral("/backup.zip");
        ArchiveExporter(source(), corpus(), {}).run(TransferKind::All, path);
    }
    return path;
}

// A store that is new for each iteration.
std::unique_ptr<DbManager> empty_store(int n)
{
    const QString folder = scratch().path() + QStringLiteral("/empty-%1").arg(n);
    // A folder left by an earlier call with the same number is deleted first, so no store may
    // still be open on it. The callers keep their numbers apart: from 0, 1000, and from 2000. Both
    // dialog benchmarks start at 2000, so the second one clears what the first left there.
    QDir(folder).removeRecursively();
    return std::make_unique<DbManager>(folder);
}

void BM_ExportFullBackup(benchmark::State &state)
{
    DbManager &db = source();
    const QString path = scratch().path() + QStringLiteral("/export.zip");
    QStringList log;
    for (auto _ : state) {
        // Emptied for each run, so that the last line, used as the error text when the export
        // fails, belongs to this run.
        log.clear();
        if (!ArchiveExporter(db, corpus(), {[&](const QString &line) { log << line; }, {}})
                 .run(TransferKind::All, path))
            state.SkipWithError(qPrintable(log.last()));
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_ExportFullBackup)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ImportIntoEmptyStore(benchmark::State &state)
{
    const QString path = backup();
    int n = 0;
    QStringList log;
    for (auto _ : state) {
        state.PauseTiming();
        // Three iterations use the folders 0, 1 and 2. Making the store is not timed, but it is
        // closed at the end of the iteration, with the timer running.
        std::unique_ptr<DbManager> db = empty_store(n++);
        log.clear();
        state.ResumeTiming();
        if (!ArchiveImporter(*db, corpus(), {[&](const QString &line) { log << line; }, {}})
                 .run(TransferKind::All, path))
            state.SkipWithError(qPrintable(log.last()));
    }
    state.counters["log_lines"] = log.size();
}
BENCHMARK(BM_ImportIntoEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportAgain(benchmark::State &state)
{
    const QString path = backup();
    std::unique_ptr<DbManager> db = empty_store(1000);
    // The first import is not timed; the loop then measures imports that meet all their data
    // already in the store.
    ArchiveImporter(*db, corpus(), {}).run(TransferKind::All, path);
    QStringList log;
    for (auto _ : state) {
        log.clear();
        if (!ArchiveImporter(*db, corpus(), {[&](const QString &line) { log << line; }, {}})
                 .run(TransferKind::All, path))
            state.SkipWithError(qPrintable(log.last()));
    }
    // The source holds 5,000 notes and 200 courses, so higher figures here would show that
    // repeated imports add copies.
    state.counters["notes"] = db->get_all_notes().size();
    state.counters["courses"] = db->get_all_courses().size();
}
BENCHMARK(BM_ImportAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import as the reader runs it: the dialog's log shows every line.
void dialog_import(benchmark::State &state, const QString &path, TransferKind kind)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DbManager> db = empty_store(2000 + n++);
        auto dialog = std::make_unique<DataTransferDialog>(*db, corpus(), nullptr);
        dialog->show();
        QCoreApplication::processEvents();
        // Gives the answer to the file prompt in advance, so it must come before the click. This
        // relies on the test mode that main switches on.
        UserPrompt::preset_text(path);
        state.ResumeTiming();
        // The line count is read straight after this, which relies on the import being finished
        // when click() returns.
        dialog->import_button(kind)->click();
        state.PauseTiming();
        state.counters["log_lines"] = dialog->progress_log->blockCount();
        // The dialog refers to the store and has to go first. Doing it here keeps its destruction
        // out of the time.
        dialog.reset();
        // The timer must be running again when the iteration ends, since the library stops it
        // itself after the last one and the next one begins by pausing it.
        state.ResumeTiming();
    }
}

void BM_DialogImportIntoEmptyStore(benchmark::State &state)
{
    dialog_import(state, backup(), TransferKind::All);
}
BENCHMARK(BM_DialogImportIntoEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DialogImport100kNotes(benchmark::State &state)
{
    const QString path = scratch().path() + QStringLiteral("/large.zip");
    // The archive is written once and found again if the benchmark is entered a second time.
    if (!QFile::exists(path))
        write_notes_archive(path, 100000);
    dialog_import(state, path, TransferKind::Notes);
    // The peak of the whole process so far, including the benchmarks that ran before this one.
    state.counters["peak_rss_mb"] = double(peak_resident_kb()) / 1024.0;
}
BENCHMARK(BM_DialogImport100kNotes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char *argv[])
{
    return run_window_benchmarks(argc, argv, [] {
        UserPrompt::set_test_mode(true);
        // Loads the corpus ahead of its first use, which would otherwise fall inside the timed
        // loop of the export.
        corpus();
    });
}
