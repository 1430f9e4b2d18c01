// The word dictionary and the notes manager through their dialogs, on a store holding 10,000
// words and 5,000 notes: a page of words with its count (all words, a letter, a search term),
// the notes manager filled and shown, a save there with its reload, and a CSV import of
// 10,000 words through the dialog.
#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "sql_fill.h"
#include "ui_common.h"
#include "utils/dictionary_text.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/user_prompt.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

SearchEngine &engine()
{
    static SearchEngine instance;
    return instance;
}

// 10,000 words spread over the 32 letters (about 310 each), with two-line definitions, and
// 5,000 notes over the whole text.
struct Store
{
    Store()
    {
        db = std::make_unique<DbManager>(dir.path());
        fill_store_by_sql(
            db->db_path(),
            {sql_dictionary_words(dictionary_text::letters(), 10000),
             sql_series(5000)
                 + QStringLiteral("INSERT INTO notes (surah, ayah, content, created)"
                                  " SELECT 1 + i % 114, 1 + i % 5,"
                                  " 'ملاحظة رقم ' || i || ' على الآية مع نص أطول قليلا',"
                                  " datetime('2020-01-01', '+' || i || ' minutes') FROM n")});
    }
    QTemporaryDir dir;
    std::unique_ptr<DbManager> db;
};

Store &store()
{
    static Store instance;
    return instance;
}

// Arg 0: all words, page 1; 1: all words, page 100; 2: a letter, page 3; 3: a search term in
// the definitions matching 1,111 words, page 10.
void BM_dictionary_page_load(benchmark::State &state)
{
    WordDictionaryDialog dialog(*store().db, nullptr);
    switch (state.range(0)) {
    case 0:
        break;
    case 1:
        dialog.current_page = 100;
        break;
    case 2:
        dialog.filter_letter = QStringLiteral("ك");
        dialog.current_page = 3;
        break;
    default:
        dialog.search_term = QStringLiteral("الكلمة 1");
        dialog.current_page = 10;
        break;
    }
    for (auto _ : state)
        dialog.load_words();
    state.counters["rows"] = dialog.word_list->count();
    state.counters["total"] = dialog.total_words;
}
BENCHMARK(BM_dictionary_page_load)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The notes manager shown (which reads and lists every note) and painted once.
void BM_notes_manager_fill_and_show(benchmark::State &state)
{
    NotesManagerDialog dialog(*store().db, engine(), nullptr);
    for (auto _ : state) {
        dialog.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        dialog.hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = dialog.notes_list->count();
}
BENCHMARK(BM_notes_manager_fill_and_show)->Unit(benchmark::kMillisecond);

// Editing the oldest note and saving it: the store's update, the reload of 5,000 rows and
// leaving edit mode.
void BM_notes_manager_save(benchmark::State &state)
{
    NotesManagerDialog dialog(*store().db, engine(), nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dialog.notes_list->setCurrentRow(dialog.notes_list->count() - 1);
        dialog.edit_checkbox->setChecked(true);
        dialog.note_content->setPlainText(QStringLiteral("ملاحظة معدلة %1").arg(++n));
        state.ResumeTiming();
        dialog.save_note();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = dialog.notes_list->count();
}
BENCHMARK(BM_notes_manager_save)->Unit(benchmark::kMillisecond);

// 10,000 new words from a CSV file through the dialog (the file dialog answered by the test
// hook), into an empty dictionary, with the reload of the first page.
void BM_import_10000_words_via_dialog(benchmark::State &state)
{
    const QString path = store().dir.path() + QStringLiteral("/words.csv");
    store().db->export_words_to_csv(path);
    UserPrompt::set_test_mode(true);
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<QTemporaryDir>();
        DbManager empty(folder->path());
        WordDictionaryDialog dialog(empty, nullptr);
        UserPrompt::set_test_mode(true);
        UserPrompt::preset_text(path);
        state.ResumeTiming();
        dialog.import_words();
        state.PauseTiming();
        imported = dialog.total_words;
        state.ResumeTiming();
    }
    state.counters["words"] = imported;
}
BENCHMARK(BM_import_10000_words_via_dialog)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    return run_window_benchmarks(argc, argv, [] {
        engine();
        store();
    });
}
