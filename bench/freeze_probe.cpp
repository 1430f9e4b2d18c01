// Measures how long the window stops answering during the heavy commands a reader runs: the
// longest time between two turns of the event loop (seen by a timer that asks to run every
// millisecond) from the command until its work is done, and how long the work took.
//
// The store holds 5,000 notes, 100,000 dictionary words and a course whose one entry is a
// search for "ا"; an archive of 100,000 notes waits to be imported. Each line prints the
// command, its whole time and its longest stall.
#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/database/db_manager.h"
#include "models/quran_model.h"
#include "notes_archive.h"
#include "sql_fill.h"
#include "ui_common.h"
#include "utils/dictionary_text.h"
#include "views/delegates.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/dialogs/transfer/data_transfer_dialog.h"
#include "views/user_data_commands.h"
#include "views/user_prompt.h"
#include "views/widgets/search_input.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The longest gap between two runs of a timer that asks to run every millisecond.
class StallMeter
{
public:
    StallMeter()
    {
        m_ticker.setInterval(1);
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_ticker.start();
    }
    double stop()
    {
        tick();
        m_ticker.stop();
        return m_longest / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Runs `command` from the event loop, waits until `done` holds, lets the window settle and
// prints the whole time and the longest stall.
void measure(const char *what, const std::function<void()> &command,
             const std::function<bool()> &done)
{
    StallMeter meter;
    QElapsedTimer clock;
    double work_ms = -1;
    meter.start();
    spin_until([] { return false; }, 50);
    QTimer::singleShot(0, [&] {
        clock.start();
        command();
    });
    const bool finished = spin_until([&] { return clock.isValid() && done(); }, 600000);
    work_ms = clock.nsecsElapsed() / 1e6;
    spin_until([] { return false; }, 300);
    const double stall = meter.stop();
    std::printf("%-58s %9.1f ms   longest stall %7.1f ms%s\n", what, work_ms, stall,
                finished ? "" : "   (NOT FINISHED)");
    std::fflush(stdout);
}

bool all_rows_revealed(MainWindow &w)
{
    return w.model()->rowCount() == w.model()->results().size()
        && !w.delegate()->has_pending_measures();
}

void search(MainWindow &w, const QString &query)
{
    {
        const QSignalBlocker blocker(w.search_method_combo());
        w.search_method_combo()->setCurrentIndex(0);
    }
    w.search_input()->setText(query);
    w.search();
    spin_until([&] { return w.model()->results().size() > 1000 && all_rows_revealed(w); }, 60000);
    spin_until([] { return false; }, 300);
}

} // namespace

int main(int argc, char *argv[])
{
    keep_freed_heap_for_reuse(); // as the application does
    QTemporaryDir home;
    isolate_user_files(home);
    QApplication app(argc, argv);
    name_application();
    UserPrompt::set_test_mode(true);

    const QString store_dir = home.path() + QStringLiteral("/store");
    qint64 course_id = 0;
    {
        DbManager db(store_dir);
        course_id = db.save_course(std::nullopt, QStringLiteral("بحث"),
                                   QJsonArray{search_item(QStringLiteral("ا"))});
        fill_store_by_sql(db.db_path(),
                          {sql_spread_notes(5000),
                           sql_dictionary_words(dictionary_text::letters(), 100000)});
    }
    const QString archive = home.path() + QStringLiteral("/notes.zip");
    write_notes_archive(archive, 100000);

    MainWindow window(MainWindow::Setup{std::nullopt, store_dir});
    window.resize(1000, 800);
    window.show();
    spin_until([&] { return window.listing().has_value() && window.model()->rowCount() > 0; });

    // The course manager: the preview of the search entry, then the course printed to a file.
    window.show_course_manager();
    auto *courses = window.findChild<CourseManagerDialog *>();
    courses->load_course(course_id);
    courses->preview_check->setChecked(true);
    courses->course_list->setCurrentIndex(QModelIndex());
    spin_until([] { return false; }, 300);
    measure(
        "course manager: preview of a search for \"ا\"",
        [&] { courses->course_list->setCurrentIndex(courses->model->index(0, 0)); },
        [&] { return courses->preview->document()->blockCount() > 6000; });
    const QString course_text = home.path() + QStringLiteral("/course.txt");
    bool printed = false;
    measure(
        "course manager: print a course holding a search for \"ا\"",
        [&] {
            UserPrompt::preset_text(course_text);
            courses->print_course();
            printed = true;
        },
        [&] { return printed; });
    courses->hide();

    // The dictionary of 100,000 words exported to CSV.
    window.show_word_dictionary();
    auto *dictionary = window.user_data_commands()->word_dictionary();
    spin_until([] { return false; }, 300);
    bool exported = false;
    measure(
        "dictionary: export 100,000 words",
        [&] {
            UserPrompt::preset_text(home.path() + QStringLiteral("/words.csv"));
            dictionary->export_words();
            exported = true;
        },
        [&] { return exported; });
    dictionary->hide();

    // The notes manager opened on a store of 5,000 notes.
    measure(
        "notes manager: open with 5,000 notes", [&] { window.show_notes_manager(); },
        [&] {
            NotesManagerDialog *notes = window.user_data_commands()->notes_manager();
            return notes && notes->isVisible() && notes->notes_list->count() > 0;
        });

    // An archive of 100,000 notes imported through the data transfer dialog, as the window
    // opens it: the notes manager, still open, reads the notes again after the import.
    // The dialog runs modal: the import is measured from within its event loop.
    QTimer::singleShot(300, [&] {
        auto *transfer = window.findChild<DataTransferDialog *>();
        bool imported = false;
        measure(
            "data transfer: import an archive of 100,000 notes",
            [&] {
                UserPrompt::preset_text(archive);
                transfer->import_button(TransferKind::Notes)->click();
                imported = true;
            },
            [&] { return imported; });
        std::printf("(the notes manager lists %d notes)\n",
                    window.user_data_commands()->notes_manager()->notes_list->count());
        transfer->close_button->click();
    });
    window.show_data_transfer();
    window.user_data_commands()->notes_manager()->hide();

    // The 6,149 rows of "ا" listed: the theme switched both ways, the font made larger and back.
    search(window, QStringLiteral("ا"));
    std::printf("(\"ا\" lists %d rows)\n", window.model()->rowCount());
    measure(
        "theme: switch with the rows of \"ا\" listed", [&] { window.theme_action()->trigger(); },
        [&] { return all_rows_revealed(window); });
    measure(
        "theme: switch back", [&] { window.theme_action()->trigger(); },
        [&] { return all_rows_revealed(window); });
    measure(
        "font: larger with the rows of \"ا\" listed", [&] { window.increase_font_size(); },
        [&] { return all_rows_revealed(window); });
    measure(
        "font: smaller again", [&] { window.decrease_font_size(); },
        [&] { return all_rows_revealed(window); });
    return 0;
}
