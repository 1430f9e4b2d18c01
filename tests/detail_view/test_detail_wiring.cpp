/*
 * Drives a real main window with key presses and clicks, and checks what the reader would see:
 * which view is open, where the focus is, the message label, the clipboard and the stored notes.
 * Each test builds a temporary text and store, sets up the pinned verses and notes, and only then
 * opens the window on them. The fixture keeps its own database object on the same folder, through
 * which the tests check what the window wrote. Prompts run in a test mode: an answer is preset
 * before the key that raises the question, and the titles shown are read back afterwards.
 */
#include "detail_fixture.h"
#include "models/quran_model.h"
#include "views/detail_view.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/main_window.h"
#include "views/translation_commands.h"
#include "views/widgets/notes_widget.h"
#include "views/widgets/search_input.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <functional>

#include <memory>

namespace {

// Expected in the message label when a note key that needs an open verse is pressed in the list.
const QString kOpenFirst = QStringLiteral("الرجاء فتح عرض التفاصيل أولاً");

// Types text the way a keyboard layout delivers it, Arabic letters included.
void type_text(QWidget *widget, const QString &text)
{
    // The letter travels as the event's text, with an unknown key code, since an Arabic letter
    // need not have a matching Qt key. Each QChar gives one press and one release.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// The detail view, the note keys and the clipboard commands as the window runs them.
class TestDetailWiring : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any window exists, so the windows of these tests start with the user files
    // already redirected to m_home.
    void initTestCase() { isolate_user_files(m_home.path()); }
    // Runs before each test, so a prompt is answered by a preset instead of waiting for a person.
    void init() { UserPrompt::set_test_mode(true); }

    void enter_opens_and_backspace_returns_to_the_row();
    void double_click_opens();
    void note_written_saved_and_deleted_from_the_keyboard();
    void note_keys_outside_the_detail_view();
    void verse_notes_key_lists_the_shown_verse_only();
    void version_change_renders_again_and_listings_close();
    void the_verse_opens_in_the_middle_and_its_context_scrolls();
    void space_and_enter_press_the_focused_button();
    void escape_after_saving_returns_to_the_list();
    void copy_selected_rows();
    void copy_all_rows();
    void shown_translation_in_copies_and_detail_view();

private:
    // A window on the fixture, shown and active, listing surah 2 with every row revealed.
    std::unique_ptr<MainWindow> open_window(const DetailFixture &fixture);
    void make_current(MainWindow &w, int surah, int ayah);
    // Refusals and confirmations are shown in the result count label, so the tests read them
    // there.
    QString message(MainWindow &w) const { return w.result_count_label()->text(); }

    QTemporaryDir m_home;
};

// Gives null when a wait runs out, because the QVERIFY macros cannot be used in a function that
// returns a value. Callers therefore check the pointer before anything else.
std::unique_ptr<MainWindow> TestDetailWiring::open_window(const DetailFixture &fixture)
{
    auto w
        = std::make_unique<MainWindow>(MainWindow::Setup{fixture.layout(), fixture.data_folder()});
    w->resize(1000, 700);
    w->show();
    QApplication::setActiveWindow(w.get());
    // Without an active window QApplication::focusWidget() gives null and shortcuts do not fire,
    // so the tests could not go on.
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    // The first listing comes 100 ms after construction.
    if (!QTest::qWaitFor([&] { return w->listing().has_value(); }, 5000))
        return nullptr;
    // The combo counts from 0, so index 1 is surah 2.
    w->surah_combo()->setCurrentIndex(1);
    // Long listings are revealed in steps. Waiting for the last step lets make_current find a
    // verse as far down as 2:150 through rowCount.
    if (!QTest::qWaitFor([&] { return !w->model()->has_hidden_rows(); }, 5000))
        return nullptr;
    return w;
}

// Looks through the revealed rows and makes the verse's listing row current. QFAIL marks the test
// as failed but returns from this helper alone, not from the test that called it.
void TestDetailWiring::make_current(MainWindow &w, int surah, int ayah)
{
    for (int row = 0; row < w.model()->rowCount(); ++row) {
        const VerseResult &verse = w.model()->row_at(row);
        // A pinned copy has the same surah and ayah and stands above the listing, so without the
        // last condition it would be found first.
        if (verse.surah == surah && verse.ayah == ayah && !verse.is_pinned) {
            w.results_view()->setCurrentIndex(w.model()->index(row));
            return;
        }
    }
    QFAIL("verse not listed");
}

void TestDetailWiring::enter_opens_and_backspace_returns_to_the_row()
{
    // Declared before the window and so destroyed after it: the temporary tree and store outlast
    // the window that uses them.
    DetailFixture fixture;
    // An empty group of its own makes sure that no pinned rows stand on top, so row 0 is the first
    // verse of the listing.
    fixture.set_pinned({});
    fixture.db->add_note(2, 150, QStringLiteral("ملاحظة قديمة"));
    auto w = open_window(fixture);
    QVERIFY(w);
    make_current(*w, 2, 150);
    w->results_view()->setFocus();
    QTest::keyClick(w->results_view(), Qt::Key_Return);

    QVERIFY(w->detail_view()->isVisible());
    QVERIFY(!w->results_view()->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->detail_view()->text_browser);
    // The result is optional, so it is checked before the next line dereferences it.
    QVERIFY(w->current_detail_result());
    QCOMPARE(w->current_detail_result()->ayah, 150);
    // The view shows the verse within its surroundings: for 2:150 the context reaches back at
    // least 12 verses, to 138.
    QVERIFY(
        w->detail_view()->text_browser->toPlainText().contains(QStringLiteral("(2-البقرة 138)")));
    QCOMPARE(w->detail_view()->notes_widget->editor->toPlainText(), QStringLiteral("ملاحظة قديمة"));

    // Backspace comes back to the list, on the opened verse's row and with it in view.
    w->results_view()->scrollToTop();
    // The list was scrolled to the top just before, which takes row 149 out of view, so the later
    // visibility check proves that returning scrolls to it. The key goes to whichever widget the
    // window has focused.
    QTest::keyClick(w->focusWidget(), Qt::Key_Backspace);
    QVERIFY(!w->detail_view()->isVisible());
    QVERIFY(w->results_view()->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->results_view());
    QCOMPARE(w->model()->row_at(w->results_view()->currentIndex().row()).ayah, 150);
    // Retried, since the list may settle its scroll position only once events are processed.
    QTRY_VERIFY(w->results_view()->viewport()->rect().contains(
        w->results_view()->visualRect(w->results_view()->currentIndex()).center()));
}

void TestDetailWiring::double_click_opens()
{
    DetailFixture fixture;
    fixture.set_pinned({});
    auto w = open_window(fixture);
    QVERIFY(w);
    // Third row, hence verse 3, because nothing is pinned.
    const QModelIndex index = w->model()->index(2);
    const QRect rect = w->results_view()->visualRect(index);
    // Item views receive mouse events on their viewport, and visualRect is in the viewport's
    // coordinates. The single click comes first, as it does when a person double-clicks.
    QTest::mouseClick(w->results_view()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(w->results_view()->viewport(), Qt::LeftButton, {}, rect.center());
    QVERIFY(w->detail_view()->isVisible());
    QCOMPARE(w->current_detail_result()->ayah, 3);
}

void TestDetailWiring::note_written_saved_and_deleted_from_the_keyboard()
{
    DetailFixture fixture;
    fixture.set_pinned({});
    {
        // The inner block destroys this window at its end, so the second one has to read the note
        // from the store.
        auto w = open_window(fixture);
        QVERIFY(w);
        make_current(*w, 2, 40);
        // From the list, Ctrl+N does three things at once: it opens the verse, turns editing on
        // and focuses the editor.
        QTest::keyClick(w->results_view(), Qt::Key_N, Qt::ControlModifier);
        NotesWidget *notes = w->detail_view()->notes_widget;
        QVERIFY(w->detail_view()->isVisible());
        QVERIFY(notes->edit_checkbox->isChecked());
        QCOMPARE(QApplication::focusWidget(), notes->editor);

        // Backspace and Delete edit the note while it has the focus.
        type_text(notes->editor, QStringLiteral("تدبرx"));
        // Backspace takes the x off the end, Home goes to the start and Delete takes the first
        // letter, which leaves three of the five characters typed.
        QTest::keyClick(notes->editor, Qt::Key_Backspace);
        QTest::keyClick(notes->editor, Qt::Key_Home);
        QTest::keyClick(notes->editor, Qt::Key_Delete);
        QCOMPARE(notes->editor->toPlainText(), QStringLiteral("دبر"));
        // Delete is also the key that removes a stored note after a question. No prompt means the
        // editor took it.
        QVERIFY(UserPrompt::shown().isEmpty());

        // Set before the key, because the question is asked and answered while the key press is
        // being handled.
        UserPrompt::preset_answer(QMessageBox::Yes);
        QTest::keyClick(notes->editor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("تأكيد الحفظ")});
        // value(0) gives a default note when the list is empty, so a failed save shows up as a
        // mismatch and not as a read past the end.
        QCOMPARE(fixture.db->get_notes(2, 40).value(0).content, QStringLiteral("دبر"));

        // Escape in the editor while editing belongs to the editor, not to the script switch: a
        // change not saved is asked about first, and Cancel keeps it being written.
        const QString version = w->get_current_version();
        // Moves to the end of the document, so that the addition follows the saved text.
        QTest::keyClick(notes->editor, Qt::Key_End, Qt::ControlModifier);
        type_text(notes->editor, QStringLiteral(" زيادة"));
        // Drops the save question's title, so the comparison below sees the titles raised by
        // Escape alone.
        UserPrompt::shown().clear();
        UserPrompt::preset_answer(QMessageBox::Cancel);
        QTest::keyClick(notes->editor, Qt::Key_Escape);
        QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("تعديل لم يُحفظ")});
        QCOMPARE(w->get_current_version(), version);
        QVERIFY(notes->is_editing());
        QVERIFY(w->detail_view()->isVisible());
        QCOMPARE(notes->editor->toPlainText(), QStringLiteral("دبر زيادة"));
        // Puts the saved text back, so that editing can be switched off below with no change
        // pending.
        notes->editor->setPlainText(QStringLiteral("دبر"));

        // In edit mode Backspace outside the editor keeps the view open.
        w->detail_view()->text_browser->setFocus();
        QTest::keyClick(w->detail_view()->text_browser, Qt::Key_Backspace);
        QVERIFY(w->detail_view()->isVisible());
        // The same key in the same widget now closes the view, so it was edit mode that held it
        // open.
        notes->edit_checkbox->setChecked(false);
        QTest::keyClick(w->detail_view()->text_browser, Qt::Key_Backspace);
        QVERIFY(!w->detail_view()->isVisible());
    }
    // After a restart the note is there, and Delete removes it.
    UserPrompt::set_test_mode(true);
    // Prompts were put into test mode again just before. The check further down expects the
    // deletion's title alone, without those of the first window.
    auto w = open_window(fixture);
    QVERIFY(w);
    make_current(*w, 2, 40);
    QTest::keyClick(w->results_view(), Qt::Key_Return);
    QCOMPARE(w->detail_view()->notes_widget->editor->toPlainText(), QStringLiteral("دبر"));
    UserPrompt::preset_answer(QMessageBox::Yes);
    QTest::keyClick(w->focusWidget(), Qt::Key_Delete);
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("تأكيد الحذف")});
    // Checked in the store and in the editor, as a deletion has to reach both.
    QVERIFY(!fixture.db->has_note(2, 40));
    QVERIFY(w->detail_view()->notes_widget->editor->toPlainText().isEmpty());
}

void TestDetailWiring::note_keys_outside_the_detail_view()
{
    DetailFixture fixture;
    fixture.set_pinned({});
    auto w = open_window(fixture);
    QVERIFY(w);
    w->results_view()->setFocus();
    QTest::keyClick(w->results_view(), Qt::Key_Delete);
    QCOMPARE(message(*w), kOpenFirst);
    // The refusal must come before the question: no prompt may appear when no verse is open.
    QVERIFY(UserPrompt::shown().isEmpty());

    // An invalid index leaves the list without a current row, so Ctrl+N has no verse to open.
    w->results_view()->setCurrentIndex(QModelIndex());
    QTest::keyClick(w->results_view(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(message(*w), QStringLiteral("No verse selected"));
    QVERIFY(!w->detail_view()->isVisible());
}

void TestDetailWiring::verse_notes_key_lists_the_shown_verse_only()
{
    DetailFixture fixture;
    fixture.set_pinned({});
    // Two notes on one verse and one on its neighbour, so a listing by verse (2) and a full
    // listing (3) give different counts.
    fixture.db->add_note(2, 150, QStringLiteral("أولى"));
    fixture.db->add_note(2, 150, QStringLiteral("ثانية"));
    fixture.db->add_note(2, 151, QStringLiteral("آية أخرى"));
    auto w = open_window(fixture);
    QVERIFY(w);
    w->results_view()->setFocus();
    QTest::keyClick(w->results_view(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(message(*w), kOpenFirst);

    make_current(*w, 2, 150);
    QTest::keyClick(w->results_view(), Qt::Key_Return);
    // The verse has more than one note here, and the notice beside the editor is visible.
    QVERIFY(w->detail_view()->notes_widget->notes_notice->isVisible());
    QTest::keyClick(w->focusWidget(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    // Found as a child of the window. The pointer is tested first, as findChild gives null when no
    // such dialog exists.
    auto *manager = w->findChild<NotesManagerDialog *>();
    QVERIFY(manager && manager->isVisible());
    QCOMPARE(manager->notes_list->count(), 2);
    QVERIFY(manager->windowTitle().contains(QStringLiteral("البقرة 150")));
    manager->notes_list->setCurrentRow(0);
    // The note added second stands in the first row, so the newest comes first.
    QCOMPARE(manager->note_text(), QStringLiteral("ثانية"));

    // The manager's own command lists every note again.
    w->show_notes_manager();
    // Read through the same pointer: the dialog is reused, and the limit to one verse must not
    // stick to it.
    QCOMPARE(manager->notes_list->count(), 3);
    manager->hide();
}

void TestDetailWiring::version_change_renders_again_and_listings_close()
{
    DetailFixture fixture;
    fixture.set_pinned({});
    auto w = open_window(fixture);
    QVERIFY(w);
    w->version_combo()->setCurrentIndex(1); // simplified
    make_current(*w, 2, 5);
    w->show_detail_view(w->results_view()->currentIndex());
    QVERIFY(
        w->detail_view()->text_browser->toPlainText().contains(QStringLiteral("آية 5 من البقرة")));

    // With no note being edited, Escape switches the script, and the open view must follow without
    // closing.
    QTest::keyClick(w->detail_view()->text_browser, Qt::Key_Escape);
    QCOMPARE(w->get_current_version(), QStringLiteral("uthmani"));
    QVERIFY(w->detail_view()->isVisible());
    QVERIFY(w->detail_view()->text_browser->toPlainText().contains(QStringLiteral("ءَايَة 5")));

    // A new listing replaces the rows behind the detail view, so the view gives way to the list.
    // The jump to 2:9 below is checked for the same thing.
    w->handle_surah_selection(0);
    QVERIFY(!w->detail_view()->isVisible());
    QVERIFY(w->results_view()->isVisible());

    w->show_detail_view(w->model()->index(0));
    QVERIFY(w->detail_view()->isVisible());
    w->load_surah_from_current_ayah(2, 9);
    QVERIFY(!w->detail_view()->isVisible());

    // Text selected in the verses is copied as it is, not the list's rows.
    w->show_detail_view(w->model()->index(0));
    w->detail_view()->text_browser->selectAll();
    w->detail_view()->text_browser->setFocus();
    // A known message to compare against. Had the window's own copy command run, it would have
    // replaced this with its result or refusal.
    w->showMessage(QStringLiteral("marker"));
    QTest::keyClick(w->detail_view()->text_browser, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("ءَايَة 1 (2-البقرة 1)")));
    QCOMPARE(message(*w), QStringLiteral("marker"));
    w->show_results_view();

    w->show_detail_view(QModelIndex()); // nothing to open
    QVERIFY(!w->detail_view()->isVisible());
}

// The verse's block in the context, in the viewport's coordinates.
static QRect verse_rect(QTextBrowser *browser, const QString &reference)
{
    const QTextCursor found = browser->document()->find(reference);
    // The empty rectangle has height 0, so the tolerance in the callers shrinks to nothing and a
    // missing verse does not pass as centred.
    if (found.isNull())
        return {};
    // The layout measures from the top of the document, so the scroll value is taken off to get
    // the viewport position: a block at 3000 with the bar at 2800 lies at 200.
    const QRectF block = browser->document()->documentLayout()->blockBoundingRect(found.block());
    return block.toRect().translated(0, -browser->verticalScrollBar()->value());
}

void TestDetailWiring::the_verse_opens_in_the_middle_and_its_context_scrolls()
{
    DetailFixture fixture;
    fixture.set_pinned({});
    auto w = open_window(fixture);
    QVERIFY(w);
    make_current(*w, 2, 150);
    w->results_view()->setFocus();
    QTest::keyClick(w->results_view(), Qt::Key_Return);
    QTextBrowser *context = w->detail_view()->text_browser;
    const QString reference = QStringLiteral("(2-البقرة 150)");
    // The context is longer than the view, and the verse sits in its middle.
    QTRY_VERIFY(context->verticalScrollBar()->maximum() > 0);
    // Taken once for this window size. After the resize below the middle is worked out afresh from
    // the viewport.
    const int middle = context->viewport()->height() / 2;
    // One verse height of tolerance: with the middle at 200 and a block 40 high, a centre from 160
    // to 240 passes. Retried because the position may be set only after layout.
    QTRY_VERIFY2(qAbs(verse_rect(context, reference).center().y() - middle)
                     <= verse_rect(context, reference).height(),
                 qPrintable(QStringLiteral("verse at %1, middle at %2")
                                .arg(verse_rect(context, reference).center().y())
                                .arg(middle)));
    // A resize while nothing has been scrolled keeps it there.
    w->resize(1000, 560);
    // The window is now 140 pixels lower than at the start, so an unchanged scroll value would
    // leave the verse below the middle.
    QTRY_VERIFY(
        qAbs(verse_rect(context, reference).center().y() - context->viewport()->height() / 2)
        <= verse_rect(context, reference).height());

    // Tab reaches the verses from the search field, and then the keys scroll them.
    w->search_input()->setFocus();
    // Bounded at 20 presses, so a broken tab order ends in the failed comparison below and not in
    // an endless loop.
    for (int i = 0; i < 20 && QApplication::focusWidget() != context; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), context);
    QScrollBar *bar = context->verticalScrollBar();
    int before = bar->value();
    QTest::keyClick(context, Qt::Key_PageDown);
    QVERIFY(bar->value() > before);
    // Measured again after Page Down, so that the Up key is judged by its own step.
    before = bar->value();
    QTest::keyClick(context, Qt::Key_Up);
    QVERIFY(bar->value() < before);
    // Scrolled by the reader, the view stays where it was put.
    before = bar->value();
    w->resize(1000, 620);
    // Nothing is expected to happen, so a retrying check would pass at once. The fixed wait gives
    // a late re-centring time to show itself.
    QTest::qWait(50);
    QCOMPARE(bar->value(), before);
    // Space there is still the recitation key.
    auto *space = w->findChild<QShortcut *>(QStringLiteral("handle_space"));
    QVERIFY(space);
    // Counts activations of the shortcut, which is found by its object name, so the test needs no
    // recitation to play.
    QSignalSpy recited(space, &QShortcut::activated);
    QTest::keyClick(context, Qt::Key_Space);
    QCOMPARE(recited.count(), 1);
}

// Runs each button with Space and with Enter, 12 runs in all. The key has to press the focused
// button, and the window's Space shortcut must stay silent throughout.
void TestDetailWiring::space_and_enter_press_the_focused_button()
{
    DetailFixture fixture;
    fixture.set_pinned({});
    auto w = open_window(fixture);
    QVERIFY(w);
    auto *space = w->findChild<QShortcut *>(QStringLiteral("handle_space"));
    QVERIFY(space);
    // One spy serves the whole loop and is never cleared, so a single stray activation fails the
    // run in which it happens.
    QSignalSpy recited(space, &QShortcut::activated);
    NotesWidget *notes = w->detail_view()->notes_widget;
    // Makes verse 2:3 current again each time, because the previous run ended back in the list.
    const auto open_verse = [&] {
        make_current(*w, 2, 3);
        w->show_detail_view(w->results_view()->currentIndex());
    };

    struct Case
    {
        const char *name;
        // Called at the start of each run, so both keys begin from the same state.
        std::function<QWidget *()> prepare; // gives the widget to focus
        std::function<bool()> done;
    };
    // Shared by the two font cases through their reference captures: prepare stores the size
    // before the press and done compares with it, so 14 has to become 15 or 13.
    int font = 0;
    const std::vector<Case> cases{
        {"A+",
         [&] {
             open_verse();
             font = notes->font_size;
             return static_cast<QWidget *>(notes->increase_font_btn);
         },
         [&] { return notes->font_size == font + 1; }},
        {"A-",
         [&] {
             open_verse();
             font = notes->font_size;
             return static_cast<QWidget *>(notes->decrease_font_btn);
         },
         [&] { return notes->font_size == font - 1; }},
        {"edit checkbox",
         [&] {
             open_verse();
             return static_cast<QWidget *>(notes->edit_checkbox);
         },
         [&] { return notes->is_editing(); }},
        {"back",
         [&] {
             open_verse();
             return static_cast<QWidget *>(notes->back_button);
         },
         [&] { return !w->detail_view()->isVisible(); }},
        {"save",
         [&] {
             open_verse();
             notes->enable_editing();
             notes->editor->setPlainText(QStringLiteral("ملاحظة بالمفتاح"));
             // Saving asks for confirmation, so the answer has to be waiting before the button is
             // pressed.
             UserPrompt::preset_answer(QMessageBox::Yes);
             return static_cast<QWidget *>(notes->save_button);
         },
         [&] { return fixture.db->has_note(2, 3); }},
        // Last: it empties the list.
        {"Clear",
         [&] {
             w->search_input()->setText(QStringLiteral("قل"));
             return static_cast<QWidget *>(w->clear_button());
         },
         [&] { return w->search_input()->text().isEmpty(); }},
    };
    for (const Case &c : cases) {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            const QString what = QString::fromLatin1(c.name)
                + (key == Qt::Key_Space ? QStringLiteral(" by Space")
                                        : QStringLiteral(" by Enter"));
            QWidget *target = c.prepare();
            target->setFocus();
            // Confirms that the button took the focus, as otherwise the key would not be testing
            // it.
            QCOMPARE(QApplication::focusWidget(), target);
            QTest::keyClick(target, key);
            // The loop's label is attached to the failure, since the line number alone does not
            // tell which button and key failed.
            QVERIFY2(c.done(), qPrintable(what));
            QVERIFY2(recited.isEmpty(), qPrintable(what));
            // Back to a plain list for the next case.
            notes->discard_unsaved_work();
            // Without this the note saved by Space would still be stored, and the Enter run would
            // pass without saving anything.
            if (fixture.db->has_note(2, 3))
                fixture.db->delete_all_notes(2, 3);
            w->show_results_view();
        }
    }
}

void TestDetailWiring::escape_after_saving_returns_to_the_list()
{
    DetailFixture fixture;
    fixture.set_pinned({});
    auto w = open_window(fixture);
    QVERIFY(w);
    make_current(*w, 2, 40);
    QTest::keyClick(w->results_view(), Qt::Key_N, Qt::ControlModifier);
    NotesWidget *notes = w->detail_view()->notes_widget;
    QCOMPARE(QApplication::focusWidget(), notes->editor);
    // Typed into an empty note, so the whole stored text is known.
    type_text(notes->editor, QStringLiteral("تدبر"));
    UserPrompt::preset_answer(QMessageBox::Yes);
    QTest::keyClick(notes->editor, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fixture.db->get_notes(2, 40).value(0).content, QStringLiteral("تدبر"));

    // Saved: Escape leaves editing without a question and returns to the verse in the list,
    // where Backspace no longer reaches the note.
    UserPrompt::shown().clear();
    // Escape has three outcomes in these tests: it asks when a change is unsaved, leaves when the
    // note is saved, and switches the script when nothing is being edited.
    QTest::keyClick(notes->editor, Qt::Key_Escape);
    QVERIFY(UserPrompt::shown().isEmpty());
    QVERIFY(!notes->is_editing());
    QVERIFY(!w->detail_view()->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->results_view());
    QCOMPARE(w->model()->row_at(w->results_view()->currentIndex().row()).ayah, 40);
    // The focus is in the list now, so Backspace must have no effect on the note. The stored text
    // is read again to prove it.
    QTest::keyClick(w->results_view(), Qt::Key_Backspace);
    QCOMPARE(fixture.db->get_notes(2, 40).value(0).content, QStringLiteral("تدبر"));

    // A change not saved is asked about: Discard drops it and leaves.
    QTest::keyClick(w->results_view(), Qt::Key_N, Qt::ControlModifier);
    type_text(notes->editor, QStringLiteral("x"));
    // Discard, where the earlier test answered Cancel: there the editor stayed open with the
    // change, here the view closes and the stored note is unchanged.
    UserPrompt::preset_answer(QMessageBox::Discard);
    QTest::keyClick(notes->editor, Qt::Key_Escape);
    // The record was cleared before the first Escape, which raised nothing, so one title is the
    // full list.
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("تعديل لم يُحفظ")});
    QVERIFY(!w->detail_view()->isVisible());
    QCOMPARE(fixture.db->get_notes(2, 40).value(0).content, QStringLiteral("تدبر"));
}

void TestDetailWiring::copy_selected_rows()
{
    DetailFixture fixture;
    // One pinned row on top shifts the listing by one, so row n holds verse n of surah 2.
    fixture.set_pinned({{2, 7}});
    auto w = open_window(fixture);
    QVERIFY(w);
    w->version_combo()->setCurrentIndex(1);
    // Emptied so that text left by an earlier test cannot satisfy the comparison.
    QApplication::clipboard()->clear();

    // The copy command goes by the selected rows. With none selected it refuses with a message.
    w->results_view()->clearSelection();
    w->results_view()->setFocus();
    QTest::keyClick(w->results_view(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(message(*w), QStringLiteral("No verses selected"));

    // The pinned copy of 2:7 on top, and 2:7, 2:6, 2:9 of the listing.
    QCOMPARE(w->model()->row_at(0).is_pinned, true);
    QItemSelectionModel *selection = w->results_view()->selectionModel();
    // Selected out of order on purpose. Row 0 is the pinned 2:7, and 7, 6 and 9 are those verses.
    // In order they are 6, 7, 7, 9, which gives the run 6-7, then 7 alone, then 9 alone.
    for (int row : {0, 7, 6, 9})
        selection->select(w->model()->index(row), QItemSelectionModel::Select);
    QTest::keyClick(w->results_view(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("﴿آية 6 من البقرة (6)• آية 7 من البقرة (7)• ﴾ (البقرة الآيات 6-7)\n"
                            "﴿آية 7 من البقرة﴾ (البقرة 7)\n"
                            "﴿آية 9 من البقرة﴾ (البقرة 9)"));
    // Counts rows, not distinct verses: 2:7 is in it twice.
    QCOMPARE(message(*w), QStringLiteral("Copied 4 selected verses"));
}

void TestDetailWiring::copy_all_rows()
{
    DetailFixture fixture;
    // Pinned from surah 1 while surah 2 is listed, so its text would stand out if it slipped into
    // the copy.
    fixture.set_pinned({{1, 2}});
    auto w = open_window(fixture);
    QVERIFY(w);
    w->version_combo()->setCurrentIndex(1);

    // Right after a long listing appears most of its rows are not revealed yet; the window
    // puts the pinned 1:2 on top.
    w->update_results(fixture.engine->search_by_surah(2), QStringLiteral("fixture"));
    QVERIFY(w->model()->row_at(0).is_pinned);
    // A precondition for the test: with every row already revealed, the copy below would not show
    // that hidden rows are included.
    QVERIFY(w->model()->has_hidden_rows());
    QTest::keyClick(w->results_view(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString text = QApplication::clipboard()->text();
    // Starts at verse 1 and ends at 200, so the rows not yet revealed are copied too.
    QVERIFY(text.startsWith(QStringLiteral("﴿آية 1 من البقرة (1)• آية 2 من البقرة (2)• ")));
    QVERIFY(text.endsWith(QStringLiteral("آية 200 من البقرة (200)• ﴾ (البقرة الآيات 1-200)")));
    // One unbroken run gives one line. The next check looks for the word that each surah 1 verse
    // has, so the pinned 1:2 was left out.
    QVERIFY(!text.contains(QLatin1Char('\n')));
    QVERIFY(!text.contains(QStringLiteral("الحمد")));
    QCOMPARE(message(*w), QStringLiteral("Copied all results to clipboard"));

    w->update_results({}, QStringLiteral("fixture")); // only the pinned row is listed
    QCOMPARE(w->model()->rowCount(), 1);
    QTest::keyClick(w->results_view(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // A pinned row alone does not count as a result, although the list is not empty.
    QCOMPARE(message(*w), QStringLiteral("No search results to copy"));
    // Goes to the model directly, past the window's step that adds pinned rows, to reach the case
    // of no rows at all, which has its own message.
    w->model()->updateResults({});
    QTest::keyClick(w->results_view(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(message(*w), QStringLiteral("No results to copy"));
    QCOMPARE(QApplication::clipboard()->text(), text); // refusals leave the clipboard alone
}

void TestDetailWiring::shown_translation_in_copies_and_detail_view()
{
    DetailFixture fixture;
    fixture.set_pinned({});
    // Written before the window opens, so the translation is already in the tree when the window
    // starts. It holds 2:1 to 2:10 of surah 2.
    fixture.add_translation(QStringLiteral("en"));
    auto w = open_window(fixture);
    QVERIFY(w);
    w->version_combo()->setCurrentIndex(1);

    // The open detail view takes the translation up as it is shown, and drops it as it is hidden.
    make_current(*w, 2, 6);
    w->show_detail_view(w->results_view()->currentIndex());
    // Taken before the translation is shown, so that finding "Cow 6" afterwards proves the open
    // view was rendered again.
    QVERIFY(!w->detail_view()->text_browser->toPlainText().contains(QStringLiteral("Cow")));
    w->translation_commands()->show_translation(QStringLiteral("en"));
    QVERIFY(w->shown_translation());
    QVERIFY(w->detail_view()->text_browser->toPlainText().contains(QStringLiteral("Cow 6")));
    w->show_results_view();

    // Ctrl+C: a run and single verses, each followed by its line; 2:12 has none.
    QItemSelectionModel *selection = w->results_view()->selectionModel();
    // Drops the row that make_current selected, so that the copy holds the four rows below and no
    // other.
    selection->clearSelection();
    // Nothing is pinned, so row n holds verse n + 1: the verses are 6, 7, 10 and 12.
    for (int row : {5, 6, 9, 11})
        selection->select(w->model()->index(row), QItemSelectionModel::Select);
    w->results_view()->setFocus();
    QTest::keyClick(w->results_view(), Qt::Key_C, Qt::ControlModifier);
    const QString with = QApplication::clipboard()->text();
    QCOMPARE(with,
             QStringLiteral("﴿آية 6 من البقرة (6)• آية 7 من البقرة (7)• ﴾ (البقرة الآيات 6-7)\n"
                            "Cow 6 (6) Cow 7 (7)\n"
                            "﴿آية 10 من البقرة﴾ (البقرة 10)\n"
                            "Cow 10\n"
                            "﴿آية 12 من البقرة﴾ (البقرة 12)"));
    // Ctrl+Shift+C: the whole listing, one run with one line.
    QTest::keyClick(w->results_view(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The run covers 200 verses, but its line ends at 10, where the translation does.
    QVERIFY(QApplication::clipboard()->text().endsWith(
        QStringLiteral("(البقرة الآيات 1-200)\nCow 1 (1) Cow 2 (2) Cow 3 (3) Cow 4 (4) Cow 5 (5) "
                       "Cow 6 (6) Cow 7 (7) Cow 8 (8) Cow 9 (9) Cow 10 (10)")));

    w->show_detail_view(w->results_view()->currentIndex());
    // An empty code hides the translation.
    w->translation_commands()->show_translation(QString());
    QVERIFY(!w->detail_view()->text_browser->toPlainText().contains(QStringLiteral("Cow")));
    w->show_results_view();
    // The selection made earlier is still in place after opening and closing the detail view, so
    // the same four verses are copied, now without their lines.
    QTest::keyClick(w->results_view(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("﴿آية 6 من البقرة (6)• آية 7 من البقرة (7)• ﴾ (البقرة الآيات 6-7)\n"
                            "﴿آية 10 من البقرة﴾ (البقرة 10)\n"
                            "﴿آية 12 من البقرة﴾ (البقرة 12)"));
}

// Creates a full application, which the widgets, the focus and the clipboard need.
QTEST_MAIN(TestDetailWiring)
#include "test_detail_wiring.moc"
