// The notes manager: the list newest first, the note beside its verse, editing through the
// checkbox with its questions, saving, deleting one note, showing the verse and closing.
#include "dictionary_fixture.h"
#include "utils/theme.h"
#include "views/dialogs/dictionary/definition_highlighter.h"
#include "views/dialogs/notes/notes_manager_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Three notes, the oldest first in time: 2:5 "أولى", 1:3 "ثانية", 2:5 "ثالثة" (so 2:5 has two).
struct NotesSetup
{
    // The order counts: the notes are stored, then back-dated, and the dialog is shown last, so
    // its first load already sees the final times.
    NotesSetup()
    {
        first = fixture.db->add_note(2, 5, QStringLiteral("أولى"));
        second = fixture.db->add_note(1, 3, QStringLiteral("ثانية"));
        third = fixture.db->add_note(2, 5, QStringLiteral("ثالثة"));
        // Each note is dated its id in minutes after midnight on 2024-01-01, for example 00:03 for
        // id 3. Notes stored in quick succession could otherwise share a time and leave their
        // order open. The dates also lie before anything a test stores later, so later notes come
        // out on top.
        exec_sql(*fixture.db,
                 QStringLiteral("UPDATE notes SET created = datetime('2024-01-01',"
                                " '+' || id || ' minutes')"));
        // The dialog gets the store, the engine and the theme from this struct and goes on using
        // them, so they must outlive it.
        dialog = std::make_unique<NotesManagerDialog>(*fixture.db, *fixture.engine, &theme);
        dialog->show();
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int row = 0; row < dialog->notes_list->count(); ++row)
            texts << dialog->notes_list->item(row)->text();
        return texts;
    }
    // With the newest first, row 0 is the third note, row 1 the second and row 2 the first, until
    // a test adds, saves or deletes one.
    void choose(int row) { dialog->notes_list->setCurrentRow(row); }
    QString content_of(qint64 id) const
    {
        for (const NoteRecord &note : fixture.db->get_all_notes()) {
            if (note.id == id)
                return note.content;
        }
        return QStringLiteral("<none>");
    }

    // The order of these members matters: the dialog is declared last and is therefore destroyed
    // first, while the store, engine and theme it was built on still exist.
    DetailFixture fixture;
    Theme theme;
    qint64 first = 0;
    qint64 second = 0;
    qint64 third = 0;
    std::unique_ptr<NotesManagerDialog> dialog;
};

// The title of the question about unsaved changes. Tests compare it with UserPrompt::shown(),
// which lists the titles of the questions asked so far.
const QString kUnsavedTitle = QStringLiteral("تغييرات غير محفوظة");

} // namespace

class TestNotesManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }
    // In test mode questions are answered by preset_answer() and recorded in shown(). Turning the
    // mode on also empties that record, so each test starts with none; closing_answers() uses this
    // once more in its middle.
    void init() { UserPrompt::set_test_mode(true); }

    void lists_newest_first_without_selection();
    void choosing_shows_the_note_beside_its_verse();
    void a_list_of_one_note_shows_it();
    void verse_missing_from_the_corpus();
    void editing_needs_a_shown_note();
    void save_moves_the_note_to_the_top();
    void untick_answers_data();
    void untick_answers();
    void trailing_line_break_saves_once();
    void delete_removes_one_note_only();
    void show_ayah_hides_and_reopening_reloads();
    void a_long_list_fills_in_order_and_empties_when_hidden();
    void closing_answers_data();
    void closing_answers();
    void store_failure_on_save_keeps_the_note();
    void note_removed_under_the_dialog();
    void paste_with_nul_keeps_the_rest();
    void theme_change_during_editing();

private:
    QTemporaryDir m_home;
};

// Nothing is chosen at first when there are several notes, so no note can be saved or deleted
// before the user picks one.
void TestNotesManager::lists_newest_first_without_selection()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("إدارة التسجيلات"));
    QCOMPARE(dialog.layoutDirection(), Qt::RightToLeft);
    // Two rows read the same because both notes belong to 2:5. Row texts cannot tell them apart,
    // which is why other tests compare ids.
    QCOMPARE(setup.rows(),
             (QStringList{QStringLiteral("البقرة - الآية 5"), QStringLiteral("الفاتحة - الآية 3"),
                          QStringLiteral("البقرة - الآية 5")}));
    QVERIFY(dialog.notes_list->selectedItems().isEmpty());
    QVERIFY(!dialog.current_note);
    QVERIFY(!dialog.save_button->isEnabled());
    QVERIFY(!dialog.delete_button->isEnabled());
    // Asks the dialog for its own focus child, which works even if the test's window is not the
    // active one.
    QCOMPARE(dialog.focusWidget(), dialog.notes_list);
}

void TestNotesManager::a_list_of_one_note_shows_it()
{
    DetailFixture fixture;
    fixture.db->add_note(1, 3, QStringLiteral("وحيدة"));
    // Built directly, because NotesSetup would bring three notes; the null pointer also covers a
    // dialog without a theme.
    NotesManagerDialog dialog(*fixture.db, *fixture.engine, nullptr);
    dialog.show();
    QCOMPARE(dialog.notes_list->count(), 1);
    // The test selected nothing: with a single note the dialog shows it by itself.
    QVERIFY(dialog.current_note);
    QCOMPARE(dialog.note_text(), QStringLiteral("وحيدة"));
    QVERIFY(dialog.delete_button->isEnabled());
    // Down has nowhere to go and loses nothing.
    QTest::keyClick(dialog.notes_list, Qt::Key_Down);
    QCOMPARE(dialog.note_text(), QStringLiteral("وحيدة"));
    QCOMPARE(dialog.focusWidget(), dialog.notes_list);
}

void TestNotesManager::choosing_shows_the_note_beside_its_verse()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    setup.choose(1);
    // The id is what identifies the shown note; the position of its row changes with each save or
    // delete.
    QCOMPARE(dialog.current_note->id, setup.second);
    QCOMPARE(dialog.verse_display->toPlainText(), QStringLiteral("ٱلْحَمْدُ 3 (الفاتحة 3)"));
    QCOMPARE(dialog.note_text(), QStringLiteral("ثانية"));
    QCOMPARE(dialog.original_content, QStringLiteral("ثانية"));
    // A chosen note can be read but not typed into until the checkbox is ticked.
    QVERIFY(dialog.note_content->isReadOnly());
    QVERIFY(dialog.delete_button->isEnabled());
    QVERIFY(dialog.show_button->isEnabled());
    QVERIFY(!dialog.save_button->isEnabled());
    QCOMPARE(dialog.focusWidget(), dialog.notes_list);

    // The arrow keys walk on through the notes, the focus staying in the list; no button is
    // reached (Down used to land on "حذف", where Enter asked to delete).
    QTest::keyClick(dialog.notes_list, Qt::Key_Down);
    QCOMPARE(dialog.focusWidget(), dialog.notes_list);
    QCOMPARE(dialog.notes_list->currentRow(), 2);
    // The shown note follows the current row at once, without Enter or a click.
    QCOMPARE(dialog.current_note->id, setup.first);
    QTest::keyClick(dialog.notes_list, Qt::Key_Up);
    QCOMPARE(dialog.current_note->id, setup.second);

    // Outside edit mode a change of the text does not enable "حفظ".
    dialog.note_content->setPlainText(QStringLiteral("x"));
    // The save button depends on edit mode and on a change together; changed text alone is not
    // enough.
    QVERIFY(!dialog.save_button->isEnabled());

    // Reloading with a selected row leaves no note shown.
    dialog.load_notes();
    // The current note, both panes and the buttons must be reset together. A note left behind here
    // could be deleted although no row is selected.
    QVERIFY(!dialog.current_note);
    QVERIFY(dialog.note_text().isEmpty());
    QVERIFY(dialog.verse_display->toPlainText().isEmpty());
    QVERIFY(!dialog.delete_button->isEnabled());
}

void TestNotesManager::verse_missing_from_the_corpus()
{
    NotesSetup setup;
    // Stored now and thus newer than the notes dated 2024, so it lands in row 0.
    setup.fixture.db->add_note(2, 999, QStringLiteral("بعيدة"));
    setup.dialog->load_notes();
    setup.choose(0);
    // The reference still shows which verse was meant, and the note itself stays readable.
    QCOMPARE(setup.dialog->verse_display->toPlainText(), QStringLiteral("(البقرة 999)"));
    QCOMPARE(setup.dialog->note_text(), QStringLiteral("بعيدة"));
}

void TestNotesManager::editing_needs_a_shown_note()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    // The dialog takes the tick back itself and explains why in its message line, without opening
    // a question.
    dialog.edit_checkbox->setChecked(true);
    QVERIFY(!dialog.edit_checkbox->isChecked());
    QCOMPARE(dialog.last_message(), QStringLiteral("الرجاء اختيار تسجيل أولاً"));
    QVERIFY(UserPrompt::shown().isEmpty());

    setup.choose(0);
    dialog.edit_checkbox->setChecked(true);
    QVERIFY(dialog.is_editing());
    QCOMPARE(dialog.last_message(), QStringLiteral("تم تمكين التعديل"));
    QVERIFY(!dialog.note_content->isReadOnly());
    // While editing, the list and these buttons are off, so the note being edited cannot be
    // swapped, deleted or left by a click. The casts give the braced list one common element type.
    for (QWidget *widget :
         {static_cast<QWidget *>(dialog.notes_list), static_cast<QWidget *>(dialog.delete_button),
          static_cast<QWidget *>(dialog.show_button), static_cast<QWidget *>(dialog.close_button)})
        QVERIFY(!widget->isEnabled());
    QCOMPARE(dialog.focusWidget(), dialog.note_content);
    // This colour appears in the editor's style sheet as the visible sign of edit mode.
    QVERIFY(dialog.note_content->styleSheet().contains(QStringLiteral("#FFA000")));
    // Entering edit mode is no change yet; the button comes on with the first typed character.
    QVERIFY(!dialog.save_button->isEnabled());
    QTest::keyClicks(dialog.note_content, QStringLiteral("!"));
    QVERIFY(dialog.save_button->isEnabled());
}

void TestNotesManager::save_moves_the_note_to_the_top()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    setup.choose(2); // the oldest note, 2:5 "أولى"
    dialog.edit_checkbox->setChecked(true);
    // The spaces in front and the line break at the end are deliberate: the stored text is
    // trimmed, while the editor keeps what was typed.
    dialog.note_content->setPlainText(QStringLiteral("  أولى معدلة\n"));
    dialog.save_button->click();

    QCOMPARE(setup.content_of(setup.first), QStringLiteral("أولى معدلة"));
    // The other note of verse 2:5 is untouched, so saving goes by the note's id and not by its
    // verse.
    QCOMPARE(setup.content_of(setup.third), QStringLiteral("ثالثة"));
    // Saving also renews the note's place in the order: the oldest of the three now comes first.
    QCOMPARE(setup.fixture.db->get_all_notes().first().id, setup.first);
    QCOMPARE(setup.rows().first(), QStringLiteral("البقرة - الآية 5"));
    // Edit mode is left without a question; the note stays shown, no row is selected.
    QVERIFY(UserPrompt::shown().isEmpty());
    QVERIFY(!dialog.is_editing());
    QVERIFY(dialog.note_content->isReadOnly());
    QVERIFY(!dialog.save_button->isEnabled());
    QVERIFY(dialog.notes_list->isEnabled());
    // The selected row and the shown note are separate states. The reload clears the selection,
    // yet the saved note stays current, so it can be edited again straight away.
    QVERIFY(dialog.notes_list->selectedItems().isEmpty());
    QCOMPARE(dialog.current_note->id, setup.first);
    QCOMPARE(dialog.note_text(), QStringLiteral("  أولى معدلة\n"));
    QCOMPARE(dialog.last_message(), QStringLiteral("تم حفظ التغييرات بنجاح"));

    // An emptied note is not saved and keeps its stored content.
    dialog.edit_checkbox->setChecked(true);
    // Nothing but white space is left after trimming, which counts as an empty note.
    dialog.note_content->setPlainText(QStringLiteral(" \n "));
    dialog.save_note();
    // Edit mode stays on, so the user can go on typing or bring the text back.
    QVERIFY(dialog.is_editing());
    QCOMPARE(setup.content_of(setup.first), QStringLiteral("أولى معدلة"));
}

// One row for each answer to the question about unsaved changes. The answer travels as an int,
// which a test table can hold without declaring a type, and is turned back into a button in the
// test.
void TestNotesManager::untick_answers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("editing_after");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown_text");
    // The typed text ends in a space, which the stored one must not have.
    QTest::newRow("Save") << int(QMessageBox::Save) << false << QStringLiteral("ثانية جديدة")
                          << QString();
    // Discarding leaves edit mode and the store as it was, but the typed text stays in the pane
    // until a note is chosen again.
    QTest::newRow("Discard") << int(QMessageBox::Discard) << false << QStringLiteral("ثانية")
                             << QStringLiteral("ثانية جديدة ");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << true << QStringLiteral("ثانية")
                            << QStringLiteral("ثانية جديدة ");
}

void TestNotesManager::untick_answers()
{
    QFETCH(int, answer);
    QFETCH(bool, editing_after);
    QFETCH(QString, stored);
    QFETCH(QString, shown_text);
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    setup.choose(1);
    dialog.edit_checkbox->setChecked(true);
    dialog.note_content->setPlainText(QStringLiteral("ثانية جديدة "));
    // Must come before the untick, because the question is asked and answered inside
    // setChecked(false).
    UserPrompt::preset_answer(QMessageBox::StandardButton(answer));
    dialog.edit_checkbox->setChecked(false);

    // Exactly one question: putting the checkbox into its final state must not ask a second time.
    QCOMPARE(UserPrompt::shown(), QStringList{kUnsavedTitle});
    QCOMPARE(dialog.is_editing(), editing_after);
    QCOMPARE(setup.content_of(setup.second), stored);
    // After Save the reload cleared the selected row, so the pane is empty.
    QCOMPARE(dialog.note_text(), shown_text);
    if (answer == QMessageBox::Cancel) {
        // After Cancel the tick is back and the list stays locked, as if the box had not been
        // touched.
        QVERIFY(!dialog.notes_list->isEnabled());
        // The changes still count: the question comes again at the next untick.
        dialog.edit_checkbox->setChecked(false);
        QCOMPARE(UserPrompt::shown().size(), 2);
    } else {
        QVERIFY(dialog.notes_list->isEnabled());
        QVERIFY(dialog.note_content->isReadOnly());
        QVERIFY(!dialog.save_button->isEnabled());
        QCOMPARE(dialog.last_message(),
                 answer == QMessageBox::Save ? QStringLiteral("تم حفظ التغييرات بنجاح")
                                             : QStringLiteral("تم تعطيل التعديل"));
    }
    if (answer == QMessageBox::Discard) {
        // The stored text shows when the note is next chosen.
        setup.choose(0);
        // The way through row 0 is needed. Row 1 is still the current one, and setting the same
        // row again signals no change, so the discarded text would stay.
        setup.choose(1);
        QCOMPARE(dialog.note_text(), QStringLiteral("ثانية"));
    }
}

void TestNotesManager::trailing_line_break_saves_once()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    setup.choose(0);
    dialog.edit_checkbox->setChecked(true);
    dialog.note_content->moveCursor(QTextCursor::End);
    dialog.note_content->textCursor().insertText(QStringLiteral(" تمت"));
    // In the editor Return adds a line break, so the text now differs from its trimmed, stored
    // form.
    QTest::keyClick(dialog.note_content, Qt::Key_Return);
    QTest::keyClick(dialog.note_content, Qt::Key_S, Qt::ControlModifier);
    // Leaving edit mode after the save must not take that line break for an unsaved change.
    // Comparing the editor with the trimmed text would bring up the question right after a
    // successful save.
    QVERIFY(!dialog.is_editing());
    QVERIFY(UserPrompt::shown().isEmpty());
    QCOMPARE(setup.content_of(setup.third), QStringLiteral("ثالثة تمت"));
}

void TestNotesManager::delete_removes_one_note_only()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    setup.choose(0); // 2:5 "ثالثة"; 2:5 also has "أولى"
    UserPrompt::preset_answer(QMessageBox::No);
    dialog.delete_button->click();
    // Answering No leaves all three notes in the store.
    QCOMPARE(setup.fixture.db->get_all_notes().size(), 3);

    UserPrompt::preset_answer(QMessageBox::Yes);
    dialog.delete_button->click();
    // Both clicks asked, so an earlier answer is not remembered for the next deletion.
    QCOMPARE(UserPrompt::shown(),
             (QStringList{QStringLiteral("تأكيد الحذف"), QStringLiteral("تأكيد الحذف")}));
    QCOMPARE(setup.content_of(setup.third), QStringLiteral("<none>"));
    // The verse keeps its other note: deletion goes by id, not by verse.
    QCOMPARE(setup.content_of(setup.first), QStringLiteral("أولى"));
    QCOMPARE(setup.rows().size(), 2);
    QVERIFY(!dialog.current_note);
    QVERIFY(dialog.note_text().isEmpty());
    QVERIFY(dialog.verse_display->toPlainText().isEmpty());
    QVERIFY(!dialog.save_button->isEnabled());
    QCOMPARE(dialog.last_message(), QStringLiteral("تم حذف التسجيل بنجاح"));

    // No note is current after the deletion, so editing is refused just as in a freshly opened
    // dialog.
    dialog.edit_checkbox->setChecked(true);
    QVERIFY(!dialog.edit_checkbox->isChecked());
    QCOMPARE(dialog.last_message(), QStringLiteral("الرجاء اختيار تسجيل أولاً"));
}

void TestNotesManager::a_long_list_fills_in_order_and_empties_when_hidden()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    // More than two full slices, so filling the list takes at least three turns. The 3 stands for
    // the notes of NotesSetup.
    const int total = 2 * NotesManagerDialog::kRowsPerTurn + 3 + 500;
    // The recursive query counts i from 1 up to total - 3 and inserts one note for each. The ayah
    // runs through 1 to 200, for example i = 199 gives 200 and i = 200 gives 1. Dates from 2023 on
    // keep the insert order well defined.
    exec_sql(*setup.fixture.db,
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                            " WHERE i < %1) INSERT INTO notes (surah, ayah, content, created)"
                            " SELECT 3, 1 + i % 200, 'ملاحظة ' || i,"
                            " datetime('2023-01-01', '+' || i || ' minutes') FROM n")
                 .arg(total - 3));
    dialog.load_notes();
    // load_notes() itself adds the first slice before it returns, so there is something to see at
    // once.
    QCOMPARE(dialog.notes_list->count(), NotesManagerDialog::kRowsPerTurn);
    // The remaining slices arrive through the event loop, which this macro keeps running while it
    // waits.
    QTRY_COMPARE(dialog.notes_list->count(), total);
    // Each row stands for the note of its own place in the load: no slice came twice or out
    // of turn.
    for (int row = 0; row < total; ++row)
        QCOMPARE(dialog.notes_list->item(row)->data(Qt::UserRole).toInt(), row);

    // Hiding drops the rows; showing the dialog again reads the store anew and fills the list in
    // slices as before.
    dialog.hide();
    QCOMPARE(dialog.notes_list->count(), 0);
    dialog.show();
    QTRY_COMPARE(dialog.notes_list->count(), total);
}

void TestNotesManager::show_ayah_hides_and_reopening_reloads()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    // The spy must be in place before the key press, or the signal would be missed.
    QSignalSpy requested(&dialog, &NotesManagerDialog::show_ayah_requested);
    setup.choose(1);
    // Space presses the focused button, so the keyboard path is covered together with the button's
    // action.
    QTest::keyClick(dialog.show_button, Qt::Key_Space);
    QCOMPARE(requested.count(), 1);
    // The signal carries surah and ayah, here 1:3, which is all the window needs to show the
    // verse.
    QCOMPARE(requested.first(), (QVariantList{1, 3}));
    QVERIFY(!dialog.isVisible());

    // Stored while the dialog is hidden; it can show up just because the dialog loads the list
    // again when shown.
    setup.fixture.db->add_note(2, 7, QStringLiteral("جديدة"));
    dialog.show();
    QCOMPARE(setup.rows().size(), 4);
    QVERIFY(dialog.notes_list->selectedItems().isEmpty());
    QVERIFY(!dialog.current_note);
    QCOMPARE(dialog.focusWidget(), dialog.notes_list); // reopened: the list has the keys

    // Enter on a row shows its verse too.
    setup.choose(0);
    dialog.notes_list->setFocus();
    QTest::keyClick(dialog.notes_list, Qt::Key_Return);
    QCOMPARE(requested.count(), 2);
    // The note added last is the newest and stands in row 0, so the request is for 2:7.
    QCOMPARE(requested.last(), (QVariantList{2, 7}));
}

// Save and Discard let the dialog close, Cancel keeps it open. Just Save changes the stored text.
void TestNotesManager::closing_answers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Save") << int(QMessageBox::Save) << true << QStringLiteral("ثانية+");
    QTest::newRow("Discard") << int(QMessageBox::Discard) << true << QStringLiteral("ثانية");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << QStringLiteral("ثانية");
}

void TestNotesManager::closing_answers()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(QString, stored);
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    setup.choose(1);
    dialog.edit_checkbox->setChecked(true);
    dialog.note_content->setPlainText(QStringLiteral("ثانية+"));
    UserPrompt::preset_answer(QMessageBox::StandardButton(answer));
    // Escape pressed inside the editor has to reach the dialog and go through the same question as
    // closing it, not simply hide it.
    QTest::keyClick(dialog.note_content, Qt::Key_Escape);

    QCOMPARE(UserPrompt::shown(), QStringList{kUnsavedTitle});
    QCOMPARE(dialog.isVisible(), !closes);
    QCOMPARE(setup.content_of(setup.second), stored);
    // Discard on closing does not end the edit: shown again, the dialog is still in edit mode with
    // the typed text, because the list is not loaded over an open edit.
    if (answer == QMessageBox::Discard) {
        dialog.show();
        QVERIFY(dialog.is_editing());
        QCOMPARE(dialog.note_text(), QStringLiteral("ثانية+"));
    }

    // Without changes, or outside edit mode, closing asks nothing.
    UserPrompt::set_test_mode(true);
    dialog.show();
    // After Save the dialog is no longer editing; after Discard and Cancel it is. Putting the
    // original text back removes the difference, so all three rows reach close() without unsaved
    // changes.
    if (dialog.is_editing())
        dialog.note_content->setPlainText(dialog.original_content);
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QVERIFY(UserPrompt::shown().isEmpty());
}

void TestNotesManager::store_failure_on_save_keeps_the_note()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    // A blocked write now gives up after 50 ms, which keeps the three failing saves below short.
    setup.fixture.db->set_busy_timeout(50);
    setup.choose(1);
    dialog.edit_checkbox->setChecked(true);
    dialog.note_content->setPlainText(QStringLiteral("لن تحفظ الآن"));
    {
        // Held until the end of this block. Saves fail inside it and work again after it.
        WriteLock lock(setup.fixture.db->db_path());
        dialog.save_button->click();
        QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("خطأ")});
        // A failed save must not end the edit, or the typed text would be lost with it.
        QVERIFY(dialog.is_editing());
        QCOMPARE(dialog.note_text(), QStringLiteral("لن تحفظ الآن"));

        // Saving by way of the question fails too, and the tick has to come back instead of
        // leaving edit mode.
        UserPrompt::preset_answer(QMessageBox::Save);
        dialog.edit_checkbox->setChecked(false);
        QVERIFY(dialog.is_editing());
        UserPrompt::preset_answer(QMessageBox::Save);
        dialog.close();
        // Choosing Save and failing keeps the dialog open, since closing would hide text that was
        // never stored.
        QVERIFY(dialog.isVisible());
    }
    QCOMPARE(setup.content_of(setup.second), QStringLiteral("ثانية"));
    // The same click succeeds once the lock is gone: the failures left the current note and the
    // edit intact.
    dialog.save_button->click();
    QCOMPARE(setup.content_of(setup.second), QStringLiteral("لن تحفظ الآن"));
}

void TestNotesManager::note_removed_under_the_dialog()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    DbManager &db = *setup.fixture.db;
    setup.choose(1); // 1:3 "ثانية"
    dialog.edit_checkbox->setChecked(true);
    dialog.note_content->setPlainText(QStringLiteral("نص جديد"));
    // Deletes the note straight in the store; the dialog is not told and goes on holding its id.
    QVERIFY(db.delete_note(setup.second));

    // No: nothing stored, nothing said to be, the text kept in edit mode.
    UserPrompt::preset_answer(QMessageBox::No);
    dialog.save_button->click();
    // The save notices that there is no such note any more and asks whether to store the text as a
    // new one, instead of reporting success.
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("التسجيل غير موجود")});
    QVERIFY(dialog.is_editing());
    QCOMPARE(dialog.note_text(), QStringLiteral("نص جديد"));
    QCOMPARE(db.get_notes(1, 3).size(), 0);
    QVERIFY(dialog.last_message() != QStringLiteral("تم حفظ التغييرات بنجاح"));

    // Yes: a new note of the same verse, which the dialog now shows.
    UserPrompt::preset_answer(QMessageBox::Yes);
    dialog.save_button->click();
    const NoteRecords notes = db.get_notes(1, 3);
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first().content, QStringLiteral("نص جديد"));
    // The dialog takes over the new id. With the old one, the next save would again look for a
    // note that does not exist.
    QCOMPARE(dialog.current_note->id, notes.first().id);
    QVERIFY(!dialog.is_editing());
    QCOMPARE(dialog.last_message(), QStringLiteral("تم حفظ النص تسجيلاً جديداً"));

    // Deleting a note that is gone says so instead of claiming it.
    QVERIFY(db.delete_note(notes.first().id));
    UserPrompt::preset_answer(QMessageBox::Yes);
    // Called directly, with the note again gone from the store: the dialog still has it as
    // current, so the deletion runs and finds nothing to remove.
    dialog.delete_note();
    QCOMPARE(dialog.last_message(), QStringLiteral("لم يعد هذا التسجيل محفوظاً، فلم يُحذف شيء"));
}

void TestNotesManager::paste_with_nul_keeps_the_rest()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    setup.choose(1);
    dialog.edit_checkbox->setChecked(true);
    // Emptied first, so the comparison covers the pasted text alone.
    dialog.note_content->clear();
    QApplication::clipboard()->setText(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    dialog.note_content->paste();
    QCOMPARE(dialog.note_text(), QStringLiteral("ab"));
}

void TestNotesManager::theme_change_during_editing()
{
    NotesSetup setup;
    NotesManagerDialog &dialog = *setup.dialog;
    setup.choose(0);
    dialog.edit_checkbox->setChecked(true);
    // The light edit look, checked first so that the switch below has something to replace.
    QVERIFY(dialog.note_content->styleSheet().contains(QStringLiteral("#FFF8E1")));
    // The dialog holds the pointer given at construction and must follow the change at once, with
    // its highlighter, although an edit is open.
    setup.theme.set_dark(true);
    QVERIFY(dialog.is_dark_theme);
    QVERIFY(dialog.highlighter->is_dark_theme());
    // The normal dark look for the rest of the edit, even after typing.
    QVERIFY(dialog.note_content->styleSheet().contains(QStringLiteral("#252525")));
    // Typing updates the editor's state, which must not bring the light edit colours back.
    QTest::keyClicks(dialog.note_content, QStringLiteral("x"));
    QVERIFY(dialog.note_content->styleSheet().contains(QStringLiteral("#252525")));
    // The verse pane keeps its font size, so a new theme replaces the colours without losing the
    // rest of the style sheet.
    QVERIFY(dialog.verse_display->styleSheet().contains(QStringLiteral("16pt")));
}

QTEST_MAIN(TestNotesManager)
#include "test_notes_manager.moc"
