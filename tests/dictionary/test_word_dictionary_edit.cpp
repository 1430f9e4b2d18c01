// The word dictionary's editing: the edit mode and its refusals, save, cancel, closing, add,
// delete, copy, and the CSV import and export through the dialog.
#include "dictionary_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

// QtTest stores data columns as QVariant, so this function type must be declared as a metatype at
// global scope before addColumn and QFETCH use it with the "action" column.
Q_DECLARE_METATYPE(std::function<void(WordDictionaryDialog &)>)

namespace {

// The definition that add_numbered_words gives "w0001". Tests compare both the editor and the
// store against it, so it must stay in step with that helper.
const QString kDefinition = QStringLiteral("تعريف 1");

// A dialog over three words, showing "w0001", with the store kept beside it.
struct EditSetup
{
    // Numbering starts at w0000, so 3 words give w0000 to w0002 and 60 give w0000 to w0059. At
    // least two are needed for "w0001" to exist.
    explicit EditSetup(int words = 3)
    {
        // The words go in before the dialog is built, so its first listing already holds the word
        // clicked below.
        add_numbered_words(*fixture.db, words);
        dialog = std::make_unique<WordDictionaryDialog>(*fixture.db, nullptr);
        dialog->show();
        click_word(*dialog, QStringLiteral("w0001"));
    }
    DbManager &db() { return *fixture.db; }
    // Reads the store, not the dialog, so it shows what was really saved. The lookup is
    // dereferenced unchecked: call it only for a word that exists, and use get_word_by_name
    // directly to test for absence.
    QString stored(const QString &word) { return db().get_word_by_name(word)->definition; }

    // Declared before the dialog on purpose: members are destroyed in reverse order, so the dialog
    // goes before the database it works on.
    DetailFixture fixture;
    std::unique_ptr<WordDictionaryDialog> dialog;
};

// Appends to the text that is there, so after typing "!" the editor holds kDefinition followed by
// "!". The expectations in the tests are built the same way.
void type_into(QPlainTextEdit *editor, const QString &text)
{
    // Typed through the cursor: the test's key clicks carry ASCII only.
    editor->moveCursor(QTextCursor::End);
    // textCursor() returns a copy, but inserting through it changes the shared document, and the
    // editor's own cursor moves along to the end of the inserted text.
    editor->textCursor().insertText(text);
}

// A file that can't be opened gives an empty array, which then fails the caller's check on the
// content. No text mode is used, so "\r\n" stays two bytes and can be counted.
QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes exactly as given, without newline translation, because the import tests depend
// on "\r\n", NUL and invalid UTF-8 reaching the file unchanged. The file closes on return, so the
// dialog can read it at once.
void write_file(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // A failed QVERIFY marks the test as failed but returns only from this helper; the calling
    // test carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

// Every test builds its own store and dialog, so the order of the tests doesn't matter. QtTest
// finds the private slots by name and runs a slot once per row when a twin ending in _data exists.
class TestWordDictionaryEdit : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test and points the user files at the temporary folder, so that
    // must happen before any dialog is built.
    void initTestCase() { isolate_user_files(m_home.path()); }
    // Runs before each test and each data row. Calling set_test_mode(true) again also empties the
    // record of shown prompts, which is why some tests repeat it halfway before checking the list
    // of titles.
    void init() { UserPrompt::set_test_mode(true); }

    void edit_mode_locks_the_controls();
    void refusals_while_editing_data();
    void refusals_while_editing();
    void save_stores_trimmed_and_keeps_the_text();
    void blank_definition_is_refused();
    void cancel_asks_only_about_changes();
    void escape_in_both_modes();
    void closing_questions_data();
    void closing_questions();
    void store_failure_on_save_keeps_editing();
    void word_removed_under_the_editor();
    void paste_with_nul_keeps_the_rest();
    void add_word_cases();
    void delete_asks_and_removes_the_shown_word();
    void delete_after_a_search_removes_the_shown_word();
    void deleting_the_last_word_of_the_last_page();
    void copy_puts_word_and_definition_on_the_clipboard();
    void export_and_import_round_trip();
    void import_reports_bad_rows();
    void import_refuses_broken_files_data();
    void import_refuses_broken_files();
    void import_of_a_50_mb_file();
    void export_cases();

private:
    // Lives as long as the test object, so the folder outlasts all tests and is removed with it.
    QTemporaryDir m_home;
};

// Enters the mode by key and leaves it by cancel_edit, checking the same set of widgets on both
// sides so that a control locked on entry but not released would show up.
void TestWordDictionaryEdit::edit_mode_locks_the_controls()
{
    EditSetup setup;
    WordDictionaryDialog &dialog = *setup.dialog;
    QTest::keyClick(&dialog, Qt::Key_F2);
    QVERIFY(dialog.edit_mode);
    QVERIFY(!dialog.definition_edit->isReadOnly());
    QCOMPARE(status_of(dialog), QStringLiteral("وضع التعديل مفعل - يمكنك تعديل التعريف الآن"));
    // The dialog's focusWidget() is asked rather than the application's, since it names the
    // focused child even when the window isn't the active one.
    QCOMPARE(dialog.focusWidget(), dialog.definition_edit);
    // Collected once and used again after the cancel. A new control that must be locked during
    // editing belongs in this list.
    QList<QWidget *> locked{dialog.word_list,     dialog.all_button,    dialog.search_input,
                            dialog.add_button,    dialog.delete_button, dialog.copy_button,
                            dialog.prev_button,   dialog.next_button,   dialog.import_button,
                            dialog.export_button, dialog.close_button};
    for (QPushButton *button : qAsConst(dialog.letter_buttons))
        locked << button;
    // The object name is printed on failure, as the loop alone wouldn't tell which widget was
    // still enabled.
    for (QWidget *widget : qAsConst(locked))
        QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
    QVERIFY(dialog.edit_button->isHidden());
    QVERIFY(dialog.save_button->isVisible() && dialog.save_button->isEnabled());
    QVERIFY(dialog.cancel_button->isVisible() && dialog.cancel_button->isEnabled());
    // This colour marks the edit mode in the style sheet; the check after the cancel makes sure it
    // is taken off again.
    QVERIFY(dialog.definition_edit->styleSheet().contains(QStringLiteral("#FFA000")));

    dialog.cancel_edit();
    QVERIFY(!dialog.edit_mode);
    for (QWidget *widget : qAsConst(locked)) {
        // Three words fit on one page, so the paging buttons have nowhere to go and may stay
        // disabled outside the edit mode as well.
        if (widget != dialog.prev_button && widget != dialog.next_button)
            QVERIFY(widget->isEnabled());
    }
    QVERIFY(!dialog.definition_edit->styleSheet().contains(QStringLiteral("#FFA000")));
    QVERIFY(dialog.edit_button->isVisible());
    QVERIFY(dialog.save_button->isHidden());
}

// Each row pairs an action with the exact status message it must give. The actions call the
// dialog's methods directly, because the buttons are disabled in edit mode and a click would never
// reach the refusal.
void TestWordDictionaryEdit::refusals_while_editing_data()
{
    QTest::addColumn<std::function<void(WordDictionaryDialog &)>>("action");
    QTest::addColumn<QString>("message");
    using Action = std::function<void(WordDictionaryDialog &)>;
    // The lambda is wrapped in Action because the type streamed in must match the column's type; a
    // bare lambda has a type of its own.
    QTest::newRow("letter") << Action([](auto &d) { d.filter_by_letter(QStringLiteral("ب")); })
                            << QStringLiteral("قم بحفظ التعديلات الحالية أولاً قبل التصفية");
    QTest::newRow("search") << Action([](auto &d) { d.on_search_changed(QStringLiteral("w")); })
                            << QStringLiteral("قم بحفظ التعديلات الحالية أولاً قبل البحث");
    QTest::newRow("next page") << Action([](auto &d) {
        d.next_page();
    }) << QStringLiteral("قم بحفظ التعديلات الحالية أولاً قبل التنقل بين الصفحات");
    // Item 0 is w0000, a different word from the shown w0001, so accepting the selection would
    // change the label.
    QTest::newRow("another word") << Action([](auto &d) {
        d.on_word_selected(d.word_list->item(0));
    }) << QStringLiteral("قم بحفظ التعديلات أولاً قبل اختيار كلمة أخرى");
    QTest::newRow("add") << Action([](auto &d) { d.add_new_word(); })
                         << QStringLiteral("قم بحفظ التعديلات الحالية أولاً قبل إضافة كلمة جديدة");
    QTest::newRow("delete") << Action([](auto &d) { d.delete_word(); })
                            << QStringLiteral("قم بحفظ التعديلات الحالية أولاً قبل حذف كلمة");
    QTest::newRow("copy") << Action([](auto &d) { d.copy_definition(); })
                          << QStringLiteral("قم بحفظ التعديلات الحالية أولاً قبل النسخ");
    QTest::newRow("import") << Action([](auto &d) { d.import_words(); })
                            << QStringLiteral("قم بحفظ التعديلات الحالية أولاً قبل الاستيراد");
    QTest::newRow("export") << Action([](auto &d) { d.export_words(); })
                            << QStringLiteral("قم بحفظ التعديلات الحالية أولاً قبل التصدير");
}

// Runs one action over an edit with unsaved text and then checks that nothing moved: mode, shown
// word, typed text, page, list and store.
void TestWordDictionaryEdit::refusals_while_editing()
{
    QFETCH(std::function<void(WordDictionaryDialog &)>, action);
    QFETCH(QString, message);
    // 60 words make two pages, 50 and 10, so next_page really has a page to go to and its refusal
    // means something.
    EditSetup setup(60);
    WordDictionaryDialog &dialog = *setup.dialog;
    dialog.toggle_edit_mode();
    // Unsaved text makes a silent reload visible: it would put the stored definition back into the
    // editor.
    type_into(dialog.definition_edit, QStringLiteral(" زيادة"));

    action(dialog);
    QCOMPARE(status_of(dialog), message);
    // A refusal is told in the status line alone; no question or message box may open.
    QVERIFY(UserPrompt::shown().isEmpty());
    QVERIFY(dialog.edit_mode);
    QCOMPARE(dialog.word_label->text(), QStringLiteral("w0001"));
    QCOMPARE(dialog.definition_text(), kDefinition + QStringLiteral(" زيادة"));
    QCOMPARE(dialog.current_page, 1);
    QCOMPARE(dialog.word_list->count(), 50);
    QCOMPARE(setup.db().get_total_word_count(), 60);
    // The typed text must not have been saved as a side effect of the refused action.
    QCOMPARE(setup.stored(QStringLiteral("w0001")), kDefinition);
}

// Follows one save through everything it touches: the store, the editor, the status, the time
// label and the record kept in the list row.
void TestWordDictionaryEdit::save_stores_trimmed_and_keeps_the_text()
{
    EditSetup setup;
    WordDictionaryDialog &dialog = *setup.dialog;
    // A fixed creation date in the past can't be mistaken for today's modification date in the
    // label checked below.
    exec_sql(setup.db(),
             QStringLiteral("UPDATE word_dictionary SET created = '2020-05-06 07:08:09'"));
    // The dialog listed its rows before this SQL ran, so the list is read again and the word
    // clicked again to pick up the new creation date.
    dialog.all_button->click();
    click_word(dialog, QStringLiteral("w0001"));

    dialog.edit_button->click();
    dialog.definition_edit->setPlainText(QStringLiteral("  **عنوان\nشرح  \n"));
    QVERIFY(dialog.unsaved_changes);
    // The shortcut is sent to the editor, which holds the focus during editing, so it must work
    // from there and not only from the dialog itself.
    QTest::keyClick(dialog.definition_edit, Qt::Key_S, Qt::ControlModifier);

    QVERIFY(!dialog.edit_mode);
    QVERIFY(!dialog.unsaved_changes);
    QVERIFY(dialog.definition_edit->isReadOnly());
    // Only the ends are trimmed; the line break inside the definition and the asterisks stay.
    QCOMPARE(setup.stored(QStringLiteral("w0001")), QStringLiteral("**عنوان\nشرح"));
    // The editor isn't rewritten with the trimmed text, so after a save it can differ from the
    // store by outer blanks.
    QCOMPARE(dialog.definition_text(), QStringLiteral("  **عنوان\nشرح  \n"));
    QCOMPARE(status_of(dialog), QStringLiteral("تم حفظ التعريف بنجاح"));
    // Only the day is compared, since the test can't know the exact second of the save.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    QVERIFY2(dialog.timestamp_label->text().startsWith(QStringLiteral("أنشئت: 2020-05-06 | عدلت: ")
                                                       + now),
             qPrintable(dialog.timestamp_label->text()));
    // The row carries the new definition: a click shows it without reading the store.
    const WordRecord row = *WordItemDelegate::record_of(
        row_of(dialog, QStringLiteral("w0001"))->data(WordItemDelegate::record_role));
    // The row must hold the trimmed text, as stored, not the text left in the editor.
    QCOMPARE(row.definition, QStringLiteral("**عنوان\nشرح"));
    QVERIFY(row.modified.startsWith(now));

    // An unchanged definition saves too (F2 while editing saves).
    dialog.toggle_edit_mode();
    // Entering the mode again counts as no change, even though the editor was left with blanks
    // that the stored text doesn't have.
    QVERIFY(!dialog.unsaved_changes);
    dialog.toggle_edit_mode();
    QVERIFY(!dialog.edit_mode);
}

// A definition of blanks alone trims to nothing; the save is stopped with a warning, the edit goes
// on and the old definition stays in the store.
void TestWordDictionaryEdit::blank_definition_is_refused()
{
    EditSetup setup;
    WordDictionaryDialog &dialog = *setup.dialog;
    dialog.toggle_edit_mode();
    // Space, line break and tab together, so trimming spaces alone wouldn't be enough to catch it.
    dialog.definition_edit->setPlainText(QStringLiteral(" \n\t "));
    dialog.save_button->click();
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("تحذير")});
    QCOMPARE(UserPrompt::shown_texts(), QStringList{QStringLiteral("لا يمكن حفظ تعريف فارغ")});
    QVERIFY(dialog.edit_mode);
    QCOMPARE(setup.stored(QStringLiteral("w0001")), kDefinition);
}

// The question depends on whether the text differs from the starting text, not on whether a key
// was pressed.
void TestWordDictionaryEdit::cancel_asks_only_about_changes()
{
    EditSetup setup;
    WordDictionaryDialog &dialog = *setup.dialog;
    const QString question = QStringLiteral("تعديلات غير محفوظة");

    // Typing and undoing it leaves nothing changed: no question.
    dialog.toggle_edit_mode();
    // The cursor ends up behind the typed letters, so the two Backspaces below remove exactly "ab"
    // and bring the original text back.
    type_into(dialog.definition_edit, QStringLiteral("ab"));
    QVERIFY(dialog.unsaved_changes);
    QTest::keyClick(dialog.definition_edit, Qt::Key_Backspace);
    QTest::keyClick(dialog.definition_edit, Qt::Key_Backspace);
    QVERIFY(!dialog.unsaved_changes);
    dialog.cancel_button->click();
    QVERIFY(!dialog.edit_mode);
    QVERIFY(UserPrompt::shown().isEmpty());
    QCOMPARE(status_of(dialog), QStringLiteral("تم إلغاء التعديل"));

    // With changes: No keeps editing, Yes restores the definition.
    dialog.toggle_edit_mode();
    type_into(dialog.definition_edit, QStringLiteral("X"));
    // The answer must be preset before the call, because the prompt takes it while cancel_edit
    // runs.
    UserPrompt::preset_answer(QMessageBox::No);
    dialog.cancel_edit();
    QVERIFY(dialog.edit_mode);
    QCOMPARE(dialog.definition_text(), kDefinition + QStringLiteral("X"));
    UserPrompt::preset_answer(QMessageBox::Yes);
    dialog.cancel_edit();
    QVERIFY(!dialog.edit_mode);
    QCOMPARE(dialog.definition_text(), kDefinition);
    // Exactly two questions in the whole test, one for each cancel with changes; the first cancel
    // added none.
    QCOMPARE(UserPrompt::shown(), (QStringList{question, question}));
    QCOMPARE(setup.stored(QStringLiteral("w0001")), kDefinition);
}

// The same key has two meanings: during editing it ends the edit and leaves the dialog open,
// otherwise it closes the dialog. With no changes neither asks anything.
void TestWordDictionaryEdit::escape_in_both_modes()
{
    EditSetup setup;
    WordDictionaryDialog &dialog = *setup.dialog;
    dialog.toggle_edit_mode();
    QTest::keyClick(dialog.definition_edit, Qt::Key_Escape);
    QVERIFY(!dialog.edit_mode);
    QVERIFY(dialog.isVisible());

    dialog.search_input->setFocus();
    QTest::keyClick(dialog.search_input, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QVERIFY(UserPrompt::shown().isEmpty());
}

// Every row closes the dialog during an edit. Save is the only answer that ends the edit mode;
// Discard and Yes close the dialog but leave the mode on, which is why "closes" and
// "still_editing" are separate columns.
void TestWordDictionaryEdit::closing_questions_data()
{
    QTest::addColumn<bool>("changed");
    // Kept as int so that the column needs no metatype of its own; the test casts it back to a
    // button.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("still_editing");
    QTest::addColumn<QString>("stored");
    const QString changed = kDefinition + QStringLiteral("!");
    QTest::newRow("changes, Save") << true << int(QMessageBox::Save) << true << false << changed;
    QTest::newRow("changes, Discard")
        << true << int(QMessageBox::Discard) << true << true << kDefinition;
    QTest::newRow("changes, Cancel")
        << true << int(QMessageBox::Cancel) << false << true << kDefinition;
    QTest::newRow("no changes, Yes")
        << false << int(QMessageBox::Yes) << true << true << kDefinition;
    QTest::newRow("no changes, No")
        << false << int(QMessageBox::No) << false << true << kDefinition;
}

// Closes once with the preset answer, checks the outcome, then shows the dialog again to see what
// state it kept while hidden.
void TestWordDictionaryEdit::closing_questions()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, still_editing);
    QFETCH(QString, stored);
    EditSetup setup;
    WordDictionaryDialog &dialog = *setup.dialog;
    dialog.toggle_edit_mode();
    if (changed)
        type_into(dialog.definition_edit, QStringLiteral("!"));
    UserPrompt::preset_answer(QMessageBox::StandardButton(answer));
    dialog.close();

    // The title tells the two cases apart: unsaved text asks about the changes, an untouched edit
    // asks only about leaving the mode.
    QCOMPARE(UserPrompt::shown(),
             QStringList{changed ? QStringLiteral("تعديل غير محفوظ")
                                 : QStringLiteral("خروج من وضع التعديل")});
    QCOMPARE(dialog.isVisible(), !closes);
    QCOMPARE(dialog.edit_mode, still_editing);
    QCOMPARE(setup.stored(QStringLiteral("w0001")), stored);
    // Shown again, it is as it was left, and asks again at the next close.
    dialog.show();
    // The typed "!" is still there after Discard too: that answer leaves the store alone but
    // doesn't reset the editor.
    QCOMPARE(dialog.definition_text(), changed ? kDefinition + QStringLiteral("!") : kDefinition);
    if (still_editing) {
        dialog.close();
        // One question from the first close and one from this one; the preset answer was used up
        // by the first.
        QCOMPARE(UserPrompt::shown().size(), 2);
        QVERIFY(dialog.isVisible()); // no answer preset: the question was cancelled
    }
}

// A save that fails must lose nothing: the error is shown, the mode and the text stay, and the
// same text can be saved once the store is free.
void TestWordDictionaryEdit::store_failure_on_save_keeps_editing()
{
    EditSetup setup;
    WordDictionaryDialog &dialog = *setup.dialog;
    // A short wait makes the save give up soon against the lock instead of holding up the test.
    setup.db().set_busy_timeout(50);
    dialog.toggle_edit_mode();
    type_into(dialog.definition_edit, QStringLiteral(" جديد"));
    {
        // Held only inside this block; its end frees the store so that the last save can succeed.
        WriteLock lock(setup.db().db_path());
        dialog.save_word();
        QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("خطأ")});
        // The box must carry the store's own reason, not just a general message.
        QVERIFY(UserPrompt::shown_texts().first().contains(QStringLiteral("locked")));
        QVERIFY(dialog.edit_mode);
        QCOMPARE(dialog.definition_text(), kDefinition + QStringLiteral(" جديد"));

        // Closing with Save keeps the dialog open when the save failed.
        UserPrompt::preset_answer(QMessageBox::Save);
        // The answer asks for a save, the save fails again under the lock, and closing now would
        // throw the typed text away.
        dialog.close();
        QVERIFY(dialog.isVisible());
    }
    // Nothing is typed again here: the text kept through both failures is what gets stored.
    dialog.save_word();
    QCOMPARE(setup.stored(QStringLiteral("w0001")), kDefinition + QStringLiteral(" جديد"));
}

// The word disappears while it is being edited. Saving then asks whether to store the text as a
// new word, and the steps go through No, Yes with the name taken, and Yes with the name free,
// before a delete that finds nothing.
void TestWordDictionaryEdit::word_removed_under_the_editor()
{
    EditSetup setup;
    WordDictionaryDialog &dialog = *setup.dialog;
    dialog.toggle_edit_mode();
    type_into(dialog.definition_edit, QStringLiteral(" جديد"));
    const QString typed = kDefinition + QStringLiteral(" جديد");
    // Plain SQL goes around the dialog, which still holds the old id and can learn of the loss
    // only when it saves.
    exec_sql(setup.db(), QStringLiteral("DELETE FROM word_dictionary WHERE word = 'w0001'"));

    // No: nothing is stored, nothing claims it was, and the text stays in the editor.
    UserPrompt::preset_answer(QMessageBox::No);
    // save_word returns false whenever nothing was stored, so a caller can tell that the edit is
    // still open.
    QVERIFY(!dialog.save_word());
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("الكلمة غير موجودة")});
    QVERIFY(UserPrompt::shown_texts().first().contains(QStringLiteral("w0001")));
    QVERIFY(dialog.edit_mode);
    QCOMPARE(dialog.definition_text(), typed);
    QVERIFY(!setup.db().get_word_by_name(QStringLiteral("w0001")));
    QVERIFY(status_of(dialog) != QStringLiteral("تم حفظ التعريف بنجاح"));

    // The word came back under another id with its own definition: that one is not overwritten.
    setup.db().add_word(QStringLiteral("w0001"), QStringLiteral("other"));
    UserPrompt::preset_answer(QMessageBox::Yes);
    // Even with Yes the save must fail here: the name is in use again, and a warning follows the
    // question.
    QVERIFY(!dialog.save_word());
    QCOMPARE(UserPrompt::shown().last(), QStringLiteral("تحذير"));
    QCOMPARE(setup.stored(QStringLiteral("w0001")), QStringLiteral("other"));
    QVERIFY(dialog.edit_mode);
    QCOMPARE(dialog.definition_text(), typed);

    // Yes with the name free: stored as a new word, which is now the one shown.
    exec_sql(setup.db(), QStringLiteral("DELETE FROM word_dictionary WHERE word = 'w0001'"));
    UserPrompt::preset_answer(QMessageBox::Yes);
    QVERIFY(dialog.save_word());
    QCOMPARE(setup.stored(QStringLiteral("w0001")), typed);
    // The dialog must take over the id of the new row; with the old one the next save or delete
    // would look for a row that is gone.
    QCOMPARE(dialog.current_word_id, setup.db().get_word_by_name(QStringLiteral("w0001"))->id);
    QVERIFY(!dialog.edit_mode);
    QCOMPARE(status_of(dialog), QStringLiteral("تم حفظ التعريف كلمة جديدة"));
    QVERIFY(listed_words(dialog).contains(QStringLiteral("w0001")));

    // Deleted since by another program: said so, not "deleted", and the list read again.
    exec_sql(setup.db(), QStringLiteral("DELETE FROM word_dictionary WHERE word = 'w0001'"));
    UserPrompt::preset_answer(QMessageBox::Yes);
    // The question is confirmed with Yes, but the row was already removed, so the delete affects
    // nothing and has to say so.
    dialog.delete_button->click();
    QCOMPARE(status_of(dialog),
             QStringLiteral("لم تعد الكلمة 'w0001' محفوظة في القاموس، فلم يُحذف شيء"));
    QVERIFY(!listed_words(dialog).contains(QStringLiteral("w0001")));
    QVERIFY(!dialog.current_word_id);
    QVERIFY(!dialog.delete_button->isEnabled());
}

// A NUL in pasted text is dropped and the characters after it survive; treating it as the end of
// the string would leave just "a".
void TestWordDictionaryEdit::paste_with_nul_keeps_the_rest()
{
    EditSetup setup;
    WordDictionaryDialog &dialog = *setup.dialog;
    dialog.toggle_edit_mode();
    dialog.definition_edit->clear();
    // Adding the NUL as a QChar gives a string of three characters with the NUL in the middle.
    QApplication::clipboard()->setText(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    dialog.definition_edit->paste();
    QCOMPARE(dialog.definition_text(), QStringLiteral("ab"));
}

// Goes through the outcomes of adding: cancelled, blank, already there, new on the first page and
// new beyond it.
void TestWordDictionaryEdit::add_word_cases()
{
    // 60 words overfill the first page of 50, so a word sorting last can't appear on it.
    EditSetup setup(60);
    WordDictionaryDialog &dialog = *setup.dialog;
    // Leaves a search in the box, so the later check can prove that adding a word clears it.
    dialog.search_input->setText(QStringLiteral("w005"));

    // Cancelled or blank: nothing.
    dialog.add_new_word();
    UserPrompt::preset_text(QStringLiteral("   "));
    QTest::keyClick(&dialog, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(setup.db().get_total_word_count(), 60);

    // A word that differs from an existing one only by blanks is reported as existing.
    UserPrompt::set_test_mode(true);
    // Trimmed, this is the existing "w0002"; the total must stay at 60.
    UserPrompt::preset_text(QStringLiteral("  w0002 "));
    dialog.add_new_word();
    QCOMPARE(UserPrompt::shown().last(), QStringLiteral("معلومات"));
    QCOMPARE(setup.db().get_total_word_count(), 60);

    // A new word on the first page is listed, made current and shown; the search is gone.
    UserPrompt::preset_text(QStringLiteral(" a-new "));
    dialog.add_new_word();
    QCOMPARE(status_of(dialog), QStringLiteral("تمت إضافة الكلمة 'a-new' بنجاح"));
    QVERIFY(dialog.search_input->text().isEmpty());
    // A search still waiting to run would filter the list again after the new word was shown.
    QVERIFY(!dialog.search_pending());
    // "a-new" sorts before every "w" word, so it lands on the first page and can be made current.
    QCOMPARE(dialog.word_list->currentItem()->text(), QStringLiteral("a-new"));
    QCOMPARE(dialog.word_label->text(), QStringLiteral("a-new"));
    // A new word starts with an empty definition; a null and an empty QString compare equal here.
    QCOMPARE(setup.stored(QStringLiteral("a-new")), QString());
    QVERIFY(!dialog.edit_mode);

    // One that sorts beyond the first page is added and reported, but not shown.
    UserPrompt::preset_text(QStringLiteral("zz"));
    // "zz" sorts after w0059, so it falls on the second page, and the view stays on the word shown
    // before.
    dialog.add_new_word();
    QVERIFY(setup.db().get_word_by_name(QStringLiteral("zz")));
    QCOMPARE(status_of(dialog), QStringLiteral("تمت إضافة الكلمة 'zz' بنجاح"));
    QCOMPARE(dialog.word_label->text(), QStringLiteral("a-new"));
}

// Tries the delete from the list, the definition view and the button. Each one asks first, and
// only Yes removes the word.
void TestWordDictionaryEdit::delete_asks_and_removes_the_shown_word()
{
    EditSetup setup;
    WordDictionaryDialog &dialog = *setup.dialog;
    // Down shows the next word; Delete means the shown, highlighted word.
    dialog.word_list->setFocus();
    QTest::keyClick(dialog.word_list, Qt::Key_Down);
    QCOMPARE(dialog.word_list->currentItem()->text(), QStringLiteral("w0002"));
    QTest::keyClick(dialog.word_list, Qt::Key_Up);
    QCOMPARE(dialog.word_label->text(), QStringLiteral("w0001"));

    UserPrompt::preset_answer(QMessageBox::No);
    QTest::keyClick(dialog.word_list, Qt::Key_Delete);
    QCOMPARE(setup.db().get_total_word_count(), 3);
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("تأكيد الحذف")});

    // From the read-only definition too, where the focus stays after an edit.
    dialog.definition_edit->setFocus();
    UserPrompt::preset_answer(QMessageBox::No);
    // A read-only editor has no use for the Delete key, so here it must reach the dialog's own
    // delete.
    QTest::keyClick(dialog.definition_edit, Qt::Key_Delete);
    QCOMPARE(UserPrompt::shown().size(), 2);

    UserPrompt::preset_answer(QMessageBox::Yes);
    dialog.delete_button->click();
    QVERIFY(!setup.db().get_word_by_name(QStringLiteral("w0001")));
    QVERIFY(setup.db().get_word_by_name(QStringLiteral("w0002")));
    QCOMPARE(listed_words(dialog), (QStringList{QStringLiteral("w0000"), QStringLiteral("w0002")}));
    QCOMPARE(status_of(dialog), QStringLiteral("تم حذف الكلمة 'w0001'"));
    QVERIFY(dialog.word_label->text().isEmpty());
    QVERIFY(dialog.definition_text().isEmpty());
    // With no current id there is nothing for delete, copy or edit to work on, hence the three
    // disabled buttons below.
    QVERIFY(!dialog.current_word_id);
    for (QPushButton *button : {dialog.delete_button, dialog.copy_button, dialog.edit_button})
        QVERIFY(!button->isEnabled());
}

// The delete must follow the word on display, not the list's current row, which a search can
// change or remove.
void TestWordDictionaryEdit::delete_after_a_search_removes_the_shown_word()
{
    // 12 words are w0000 to w0011, so searching "w001" finds w0010 and w0011 but not the shown
    // w0001.
    EditSetup setup(12);
    WordDictionaryDialog &dialog = *setup.dialog;
    const QString shown = dialog.word_label->text();
    QVERIFY(!shown.isEmpty());
    // A search lists other words and leaves the list without a current row; the word stays shown.
    dialog.search_input->setText(QStringLiteral("w001"));
    // The search runs with a delay after typing, so the test keeps the event loop going until it
    // is done.
    QTRY_VERIFY(!dialog.search_pending());
    QCOMPARE(listed_words(dialog), (QStringList{QStringLiteral("w0010"), QStringLiteral("w0011")}));
    QCOMPARE(dialog.word_label->text(), shown);
    // Clears the current row explicitly, so a delete that relied on it would have nothing to
    // remove.
    dialog.word_list->setCurrentRow(-1);
    QVERIFY(!dialog.word_list->currentItem());
    QVERIFY(dialog.delete_button->isEnabled());

    UserPrompt::preset_answer(QMessageBox::Yes);
    dialog.delete_button->click();
    QCOMPARE(UserPrompt::shown().last(), QStringLiteral("تأكيد الحذف"));
    QVERIFY(!setup.db().get_word_by_name(shown));
    QCOMPARE(setup.db().get_total_word_count(), 11);
    QVERIFY(!dialog.delete_button->isEnabled());
}

// Deleting the only word of page 2 leaves the dialog on that page, now empty, with the page count
// down to 1.
void TestWordDictionaryEdit::deleting_the_last_word_of_the_last_page()
{
    DetailFixture fixture;
    // 51 words fill one page of 50 and leave w0050 alone on the second.
    add_numbered_words(*fixture.db, 51);
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    dialog.show();
    dialog.next_page();
    click_word(dialog, QStringLiteral("w0050"));
    UserPrompt::preset_answer(QMessageBox::Yes);
    dialog.delete_word();
    QCOMPARE(dialog.word_list->count(), 0);
    QCOMPARE(dialog.page_label->text(), QStringLiteral("صفحة 2 من 1"));
    // Going back must stay possible, as it is the way from the empty page to the remaining words.
    QVERIFY(dialog.prev_button->isEnabled());
    QVERIFY(!dialog.next_button->isEnabled());
}

// Checks the copy from the list, the search box and the definition view. A selection in either
// text field wins over copying the whole entry.
void TestWordDictionaryEdit::copy_puts_word_and_definition_on_the_clipboard()
{
    EditSetup setup;
    WordDictionaryDialog &dialog = *setup.dialog;
    // The clipboard is emptied before each key press whose result could otherwise be left over
    // from an earlier step.
    QApplication::clipboard()->clear();
    dialog.word_list->setFocus();
    QTest::keyClick(dialog.word_list, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("w0001:\n") + kDefinition);
    QCOMPARE(status_of(dialog), QStringLiteral("تم نسخ التعريف إلى الحافظة"));

    // In the search box the key copies the definition too, unless text is selected there.
    QApplication::clipboard()->clear();
    dialog.search_input->setText(QStringLiteral("w00"));
    // Without a selection the box has nothing of its own to copy, so the key falls to the dialog.
    dialog.search_input->deselect();
    QTest::keyClick(dialog.search_input, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("w0001:\n") + kDefinition);
    dialog.search_input->selectAll();
    QTest::keyClick(dialog.search_input, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("w00"));

    // In the definition view, where the focus lands after saving, the same; a selection there
    // is copied alone.
    QApplication::clipboard()->clear();
    dialog.definition_edit->setFocus();
    QTest::keyClick(dialog.definition_edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("w0001:\n") + kDefinition);
    QTextCursor cursor = dialog.definition_edit->textCursor();
    cursor.setPosition(0);
    // Keeping the anchor at 0 selects the first two characters, matching left(2) below.
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    dialog.definition_edit->setTextCursor(cursor);
    QTest::keyClick(dialog.definition_edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), kDefinition.left(2));
}

// Exports two awkward words to CSV and imports them into a second, empty store, which must end up
// with the same texts.
void TestWordDictionaryEdit::export_and_import_round_trip()
{
    DetailFixture fixture;
    // Holds what a CSV writer or reader can easily damage: quotes at the start, a comma, a lone
    // line feed, a "\r\n" pair inside the field and a no-break space at the end.
    const QString tricky = QStringLiteral("\"مقتبس\", 100%_\n--سطر\r\nآخر \u00A0");
    fixture.db->add_word(QStringLiteral("بِسْمِ"), tricky);
    // The word column needs quoting as well, not just the definition.
    fixture.db->add_word(QStringLiteral("b,\"c\""), QStringLiteral("x"));
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    dialog.show();
    const QString path = fixture.data_folder() + QStringLiteral("/words.csv");

    // In test mode the file dialog takes its path from this preset text.
    UserPrompt::preset_text(path);
    dialog.export_button->click();
    // The file dialog is recorded as a prompt too, so two titles are expected.
    QCOMPARE(UserPrompt::shown(),
             (QStringList{QStringLiteral("تصدير الكلمات إلى ملف CSV"), QStringLiteral("نجاح")}));
    QCOMPARE(UserPrompt::shown_texts().last(), QStringLiteral("تم تصدير 2 كلمة إلى:\n") + path);
    const QByteArray exported = read_file(path);
    QVERIFY(exported.startsWith("Word,Definition\r\n"));

    // Into an empty dictionary through the dialog: the same words, exactly.
    DetailFixture other;
    // Never shown: importing doesn't need a visible dialog, and the list must still be filled.
    WordDictionaryDialog second(*other.db, nullptr);
    UserPrompt::set_test_mode(true);
    UserPrompt::preset_text(path);
    second.import_button->click();
    QCOMPARE(UserPrompt::shown().last(), QStringLiteral("نتيجة الاستيراد"));
    QCOMPARE(UserPrompt::shown_texts().last(), QStringLiteral("تم استيراد 2 كلمة بنجاح"));
    QCOMPARE(second.word_list->count(), 2);
    // Compares store with store rather than with the literal, so the check covers just the trip
    // through the file.
    QCOMPARE(other.db->get_word_by_name(QStringLiteral("بِسْمِ"))->definition,
             fixture.db->get_word_by_name(QStringLiteral("بِسْمِ"))->definition);
    QCOMPARE(other.db->get_word_by_name(QStringLiteral("b,\"c\""))->definition,
             QStringLiteral("x"));
}

// Bad rows are counted and skipped while the good rows around them are stored.
void TestWordDictionaryEdit::import_reports_bad_rows()
{
    DetailFixture fixture;
    fixture.db->add_word(QStringLiteral("قديم"), QStringLiteral("معنى قديم"));
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    const QString path = fixture.data_folder() + QStringLiteral("/in.csv");
    // The first line is skipped as a header whatever it says. Of the four rows after it, one
    // updates the word stored above, "alone" has no second field, "empty" has no definition and
    // "fresh" is new: two imported, two errors.
    write_file(path,
               QByteArrayLiteral("anything,here\r\n"
                                 "\xd9\x82\xd8\xaf\xd9\x8a\xd9\x85,new meaning\r\n"
                                 "alone\r\n"
                                 "empty,\r\n"
                                 "fresh,word\r\n"));
    UserPrompt::preset_text(path);
    dialog.import_words();
    QCOMPARE(UserPrompt::shown_texts().last(),
             QStringLiteral("تم استيراد 2 كلمة بنجاح\nعدد الأخطاء: 2"));
    // An import overwrites the definition of a word that exists, and that counts as imported.
    QCOMPARE(fixture.db->get_word_by_name(QStringLiteral("قديم"))->definition,
             QStringLiteral("new meaning"));
    QCOMPARE(listed_words(dialog), (QStringList{QStringLiteral("fresh"), QStringLiteral("قديم")}));

    // Cancelling the file dialog does nothing.
    UserPrompt::set_test_mode(true);
    // With no text preset the file dialog counts as cancelled, so its own title is the only one
    // recorded.
    dialog.import_words();
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("استيراد كلمات من ملف CSV")});
}

// The contents are raw bytes. The row with the NUL passes its length, 17 bytes of header line plus
// 8 of data, 25 in all, because QByteArray would otherwise stop at the NUL.
void TestWordDictionaryEdit::import_refuses_broken_files_data()
{
    // What the dialog says, in Arabic and with the place; and how many words it then lists (the
    // one word it held, and the rows stored before a bad line).
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");
    // A row that gives this prefix alone as its text is checked loosely, as the reason after it
    // comes from the system.
    const QString failed = QStringLiteral("فشل استيراد الملف:\n");
    QTest::newRow("not UTF-8") << QByteArray("Word,Definition\r\ngood,x\r\n\xff\xfe,x\r\n")
                               << QStringLiteral("خطأ في الاستيراد")
                               << failed
            + QStringLiteral("الملف ليس نصاً بترميز UTF-8 صالح (السطر 3، البايت 26)")
                               << 2;
    // A quote out of place is read as text, as the common readers do; a NUL byte is no text.
    QTest::newRow("NUL byte") << QByteArray("Word,Definition\r\nab\0c,x\r\n", 25)
                              << QStringLiteral("خطأ في الاستيراد")
                              << failed + QStringLiteral("الملف ليس نص CSV: في السطر 2 محرف NUL")
                              << 1;
    // An empty file is no error: it holds no words, and nothing changes.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("نتيجة الاستيراد")
                                << QStringLiteral(
                                       "الملف فارغ لا كلمات فيه، فلم يتغير شيء في القاموس.")
                                << 1;
    // "-" is a marker and not content: the test writes no file and uses a path in a folder that
    // doesn't exist.
    QTest::newRow("missing file") << QByteArray("-") << QStringLiteral("خطأ في الاستيراد") << failed
                                  << 1;
}

// Imports one file into a store holding one word, then checks the last box and that the list and
// the store agree on the number of words.
void TestWordDictionaryEdit::import_refuses_broken_files()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, words);
    DetailFixture fixture;
    fixture.db->add_word(QStringLiteral("كلمة"), QStringLiteral("معنى"));
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    QString path = fixture.data_folder() + QStringLiteral("/broken.csv");
    if (content == "-")
        path = fixture.data_folder() + QStringLiteral("/none/missing.csv");
    else
        write_file(path, content);

    UserPrompt::preset_text(path);
    dialog.import_words();
    QCOMPARE(UserPrompt::shown().last(), title);
    const QString shown = UserPrompt::shown_texts().last();
    if (text == QStringLiteral("فشل استيراد الملف:\n")) {
        // At least a few characters must follow the prefix, so an error without a reason fails.
        QVERIFY2(shown.startsWith(text) && shown.size() > text.size() + 5, qPrintable(shown));
    } else {
        QCOMPARE(shown, text);
    }
    QCOMPARE(fixture.db->get_total_word_count(), words);
    // The list is read again after a failed import as well; otherwise the word stored before the
    // bad line would be missing from it.
    QCOMPARE(dialog.word_list->count(), words);
}

void TestWordDictionaryEdit::import_of_a_50_mb_file()
{
    // One row whose definition is 50 MB: imported whole and listed.
    DetailFixture fixture;
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    dialog.show();
    const QString path = fixture.data_folder() + QStringLiteral("/huge.csv");
    // The quote opened here closes only after the loop, so all the line breaks between belong to a
    // single field.
    QByteArray content("Word,Definition\r\nhuge,\"");
    // Quotes inside a quoted field are doubled in CSV; the import turns each pair into one, as the
    // last check expects.
    const QByteArray line = QStringLiteral("سطر طويل، \"\"مقتبس\"\"\n").toUtf8();
    // Counts bytes and stops at the first whole line that reaches the limit, so the file is
    // slightly larger than it.
    while (content.size() < 50 * 1024 * 1024)
        content += line;
    content += "\"\r\n";
    write_file(path, content);

    UserPrompt::preset_text(path);
    dialog.import_words();
    QCOMPARE(UserPrompt::shown_texts().last(), QStringLiteral("تم استيراد 1 كلمة بنجاح"));
    QCOMPARE(listed_words(dialog), QStringList{QStringLiteral("huge")});
    const QString stored = fixture.db->get_word_by_name(QStringLiteral("huge"))->definition;
    // The size is in characters, not bytes. A line is 33 bytes in the file but 18 characters once
    // stored, since Arabic letters take two bytes in UTF-8 and the doubled quotes shrink; that
    // makes about 27 million-odd units of 50, just above the limit of 25.
    QVERIFY(stored.size() > 25 * 1024 * 1024);
    QVERIFY(stored.startsWith(QStringLiteral("سطر طويل، \"مقتبس\"\n")));
}

// Covers an empty dictionary, a filtered list and a target that can't be written.
void TestWordDictionaryEdit::export_cases()
{
    DetailFixture fixture;
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    // With no words the export stops before the file dialog: the information box is the only
    // prompt recorded.
    dialog.export_words();
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("معلومات")});
    QCOMPARE(UserPrompt::shown_texts(), QStringList{QStringLiteral("لا توجد كلمات لتصديرها")});

    // A letter filter that lists nothing still exports every word.
    add_numbered_words(*fixture.db, 3);
    dialog.filter_by_letter(QStringLiteral("ظ"));
    // Makes sure the filter really emptied the list, without which the export below would prove
    // nothing.
    QCOMPARE(dialog.word_list->count(), 0);
    UserPrompt::set_test_mode(true);
    const QString path = fixture.data_folder() + QStringLiteral("/all.csv");
    UserPrompt::preset_text(path);
    dialog.export_words();
    QCOMPARE(UserPrompt::shown_texts().last(), QStringLiteral("تم تصدير 3 كلمة إلى:\n") + path);
    // One line end for the header and one for each of the three words.
    QCOMPARE(read_file(path).count("\r\n"), 4);

    // A folder that does not exist: the critical box with the error.
    UserPrompt::set_test_mode(true);
    // The folder "none" is never created, so opening the file for writing fails.
    UserPrompt::preset_text(fixture.data_folder() + QStringLiteral("/none/x.csv"));
    dialog.export_words();
    QCOMPARE(UserPrompt::shown().last(), QStringLiteral("خطأ في التصدير"));
    // Only the fixed start is compared, as the reason that follows depends on the system.
    QVERIFY(UserPrompt::shown_texts().last().startsWith(QStringLiteral("فشل تصدير الملف:\n")));
}

// Supplies main() with a QApplication, which the widgets and the clipboard need. The moc file is
// included after it because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestWordDictionaryEdit)
#include "test_word_dictionary_edit.moc"
