// The main window's commands that open the word dictionary (Ctrl+Shift+D) and the notes manager
// (Ctrl+Shift+N), and what the window does with their signals.
#include "../ui/ui_fixture.h"
#include "controllers/search_request.h"
#include "models/quran_model.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/user_data_commands.h"
#include "views/widgets/search_input.h"

#include <QAction>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The grey level of the brightest pixel (the text, on these dark buttons).
int brightest(const QImage &image)
{
    // Starts at black, so an image without pixels gives 0 and matches neither grey the theme test
    // expects.
    int level = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The maximum is taken, not an average: antialiased glyph edges blend into the button, and
        // just the fully covered pixels carry the text's real colour.
        for (int x = 0; x < image.width(); ++x)
            level = qMax(level, qGray(image.pixel(x, y)));
    }
    return level;
}

} // namespace

// Each test opens its own window over a fresh fixture. Tests reach the dialogs through the
// window's user_data_commands(), so the dialog checks also cover the wiring between window and
// dialog.
class TestDictionaryCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }
    // QtTest runs init() before and cleanup() after each test function. The window is a local of
    // the test, so it is gone before cleanup() drops the fixture it was set up from.
    void init() { m_fixture = fresh_window_fixture(); }
    void cleanup() { m_fixture.reset(); }

    void menu_entries_carry_the_keys();
    void dictionary_is_kept_and_hands_words_to_the_search_field();
    void notes_manager_shows_the_verse_in_the_list();
    void theme_switch_reaches_both_dialogs();

private:
    std::unique_ptr<MainWindow> open_window();
    QAction *action_for(MainWindow &window, const QString &keys);
    // Declared before the fixture, so it is destroyed after it and the temporary folder outlasts
    // whatever still uses it.
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
};

// Gives back a window that is on screen and already lists something, or null when either wait runs
// out. Callers check the result with QVERIFY first, because QVERIFY cannot return a value from
// this helper.
std::unique_ptr<MainWindow> TestDictionaryCommands::open_window()
{
    auto w = std::make_unique<MainWindow>(m_fixture->setup());
    w->resize(1000, 700);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    // The listing is an optional that may still be empty just after show(). Waiting here lets the
    // tests dereference listing() without a check of their own.
    if (!QTest::qWaitFor([&] { return w->listing().has_value(); }, 2000))
        return nullptr;
    return w;
}

// Finds an action by its shortcut among all descendants of the window, so the tests depend neither
// on the menu's structure nor on its texts. The result is null when no action has the keys.
QAction *TestDictionaryCommands::action_for(MainWindow &window, const QString &keys)
{
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->shortcut() == QKeySequence(keys))
            return action;
    }
    return nullptr;
}

void TestDictionaryCommands::menu_entries_carry_the_keys()
{
    const auto w = open_window();
    QVERIFY(w);
    QAction *dictionary = action_for(*w, QStringLiteral("Ctrl+Shift+D"));
    QAction *notes = action_for(*w, QStringLiteral("Ctrl+Shift+N"));
    QVERIFY(dictionary && notes);
    QCOMPARE(dictionary->text(), QStringLiteral("قاموس الكلمات"));
    QCOMPARE(notes->text(), QStringLiteral("Notes Manager"));
    QCOMPARE(dictionary->shortcutContext(), Qt::WindowShortcut);
}

void TestDictionaryCommands::dictionary_is_kept_and_hands_words_to_the_search_field()
{
    // The temporary DbManager is destroyed at the end of this statement, so the word is stored
    // before the window opens.
    DbManager(m_fixture->data_folder()).add_word(QStringLiteral("رحمة"), QStringLiteral("رأفة"));
    const auto w = open_window();
    QVERIFY(w);
    // The dialog is made on first use; until then the accessor gives null.
    QVERIFY(!w->user_data_commands()->word_dictionary());
    action_for(*w, QStringLiteral("Ctrl+Shift+D"))->trigger();
    WordDictionaryDialog *dialog = w->user_data_commands()->word_dictionary();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->parentWidget(), w.get());

    // The letter filter serves as a trace: if closing and showing again built a new dialog, the
    // filter would be lost.
    dialog->filter_by_letter(QStringLiteral("ر"));
    dialog->close();
    w->show_word_dictionary();
    QCOMPARE(w->user_data_commands()->word_dictionary(), dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->filter_letter, QStringLiteral("ر")); // kept as it was left

    // Enter on a row puts the word into the shown search field and runs no search; under the
    // surah method it also switches to the text search, so that Enter then searches the word.
    {
        // The blocker ends with this block, so the combo's signals go out again when the dialog
        // later changes the method.
        const QSignalBlocker quiet(w->search_method_combo()); // no search now
        w->search_method_combo()->setCurrentText(search_methods::surah());
    }
    // A copy, taken before the key press, to compare with the listing afterwards.
    const std::optional<Listing> before = w->listing();
    dialog->word_list->setCurrentRow(0);
    QTest::keyClick(dialog->word_list, Qt::Key_Return);
    QCOMPARE(w->search_input()->text(), QStringLiteral("رحمة"));
    QCOMPARE(w->get_current_search_method(), SearchMethod::Text);
    // Lets the event loop run, so a search that was started late would have changed the listing
    // before the next checks.
    QTest::qWait(50);
    QCOMPARE(w->listing()->kind(), before->kind());
    QCOMPARE(w->listing()->surah(), before->surah());
    w->search();
    QTRY_COMPARE(w->listing()->kind(), Listing::Kind::Search);
    QCOMPARE(w->listing()->query(), QStringLiteral("رحمة"));
}

void TestDictionaryCommands::notes_manager_shows_the_verse_in_the_list()
{
    DbManager(m_fixture->data_folder()).add_note(2, 10, QStringLiteral("ملاحظة"));
    const auto w = open_window();
    QVERIFY(w);
    w->show_notes_manager();
    NotesManagerDialog *dialog = w->user_data_commands()->notes_manager();
    QVERIFY(dialog);
    QCOMPARE(dialog->notes_list->count(), 1);
    QCOMPARE(dialog->notes_list->item(0)->text(), QStringLiteral("البقرة - الآية 10"));

    dialog->notes_list->setCurrentRow(0);
    dialog->show_ayah();
    QVERIFY(!dialog->isVisible());
    QTRY_COMPARE(w->listing()->surah(), 2);
    // Waited for apart from the listing, since the row may become current after the surah has been
    // listed.
    QTRY_VERIFY(w->results_view()->currentIndex().isValid());
    // The view's row is looked up in the model's results, which ties the highlighted row to a
    // surah and ayah instead of its displayed text.
    const VerseResult row = w->model()->results().at(w->results_view()->currentIndex().row());
    QCOMPARE(row.surah, 2);
    QCOMPARE(row.ayah, 10);

    action_for(*w, QStringLiteral("Ctrl+Shift+N"))->trigger();
    QCOMPARE(w->user_data_commands()->notes_manager(), dialog);
    QVERIFY(dialog->isVisible());
    // Read again, its one note is shown at once.
    QCOMPARE(dialog->notes_list->selectedItems().size(), 1);
    QVERIFY(dialog->current_note);
}

void TestDictionaryCommands::theme_switch_reaches_both_dialogs()
{
    const auto w = open_window();
    QVERIFY(w);
    // Dark is set before either dialog exists, so they must take the theme when created; the
    // switch back further down reaches them while they are open.
    w->theme_action()->setChecked(true);
    w->show_word_dictionary();
    w->show_notes_manager();
    // Opened while dark, the dialog's own looks still win over the window's dark sheet: a
    // disabled button's text is grey, an enabled one's white.
    WordDictionaryDialog *dictionary = w->user_data_commands()->word_dictionary();
    // No words were added, so there is one page and neither paging button has anywhere to go.
    QVERIFY(!dictionary->prev_button->isEnabled());
    // qGray() weighs the channels 11, 16 and 5 out of 32, so a neutral colour keeps its value:
    // #777777 gives 0x77 and white gives 0xFF.
    QCOMPARE(brightest(dictionary->prev_button->grab().toImage()), 0x77);
    QCOMPARE(brightest(dictionary->next_button->grab().toImage()), 0x77);
    QCOMPARE(brightest(dictionary->add_button->grab().toImage()), 0xFF);
    QVERIFY(w->user_data_commands()->word_dictionary()->is_dark_theme);
    QVERIFY(w->user_data_commands()->notes_manager()->is_dark_theme);
    w->theme_action()->setChecked(false);
    QVERIFY(!w->user_data_commands()->word_dictionary()->is_dark_theme);
    QVERIFY(!w->user_data_commands()->notes_manager()->is_dark_theme);
}

QTEST_MAIN(TestDictionaryCommands)
#include "test_dictionary_commands.moc"
