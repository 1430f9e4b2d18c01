/*
 * Checks the notes panel of a single verse from the outside: text goes into its editor, save or
 * delete is called, and the result is compared in the panel, in the list of questions asked and in
 * the database. A test builds its own DetailFixture, which supplies the database and engine, and a
 * NotesWidget on top of it. Questions are normally answered by UserPrompt from answers queued
 * beforehand, so an answer must be queued before the call that asks. One test switches this off
 * and answers real message boxes with the Enter key. Settings and the prompt's test mode are
 * shared between tests, so init() sets them again before each run.
 */
#include "detail_fixture.h"
#include "utils/settings.h"
#include "views/widgets/notes_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// These texts are compared with the panel's labels and box titles character by character, so a
// changed wording in the widget has to be changed here too.
const QString kEditing = QStringLiteral("وضع التعديل مفعل");
const QString kUnchanged = QStringLiteral("لا يوجد تغيير!");
const QString kCancelled = QStringLiteral("تم الإلغاء");
const QString kSaved = QStringLiteral("تم الحفظ!");
const QString kDeleted = QStringLiteral("تم حذف التسجيل");
const QString kSaveTitle = QStringLiteral("تأكيد الحفظ");
const QString kDeleteTitle = QStringLiteral("تأكيد الحذف");
// Upper limit for a status message to vanish. The waiting macro polls and goes on as soon as the
// label is empty, so a larger value does not slow down a passing run.
constexpr int kClearWaitMs = 5000;

// Returns the note texts in the order get_notes gives them, which is newest first: adding A, B, C
// yields C, B, A. Comparing the whole list therefore checks number, order and content at once.
QStringList stored(DbManager &db, int surah, int ayah)
{
    QStringList contents;
    for (const NoteRecord &note : db.get_notes(surah, ayah))
        contents.append(note.content);
    return contents;
}

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared. A slot ending in _data
// fills the table for the slot of the same name without that ending, so the two names must stay in
// step.
class TestNotesWidget : public QObject
{
    Q_OBJECT

private slots:
    // Has to come before any panel or AppSettings is created, so that the tests work on files
    // below m_home. initTestCase runs once, ahead of the first init().
    void initTestCase() { isolate_user_files(m_home.path()); }
    void init()
    {
        // Runs before every test and every data row. It also restores test mode if the Enter key
        // test stops early at a failed check and never reaches its own reset; otherwise later
        // tests would block on real boxes.
        UserPrompt::set_test_mode(true);
        // The font test leaves other sizes in the shared settings, and its own first check expects
        // 12.
        AppSettings().set(QStringLiteral("notes_font_size"), 12);
    }

    void starts_read_only_without_a_verse();
    void verse_without_note();
    void edit_mode_and_save_button();
    void save_answers_data();
    void save_answers();
    void emptied_note_is_removed_silently();
    void several_notes_show_the_newest_and_touch_only_it();
    void note_removed_under_the_panel();
    void paste_with_nul_keeps_the_rest();
    void delete_in_edit_mode_ends_it();
    void delete_answered_no_keeps_the_note();
    void another_verse_drops_the_edits();
    void any_text_survives_a_restart_data();
    void any_text_survives_a_restart();
    void store_errors_keep_the_typed_text();
    void font_size_limits_and_persistence();
    void enter_saves_but_does_not_delete();
    void arabic_note_and_placeholder_are_right_aligned();

private:
    // Created with the test object, so the path exists when initTestCase() uses it. The folder is
    // deleted when the object is destroyed.
    QTemporaryDir m_home;
};

void TestNotesWidget::starts_read_only_without_a_verse()
{
    // The fixture is declared before the panel because the panel gets raw pointers into it. Locals
    // are destroyed in reverse order, so the panel goes first and never outlives its database.
    DetailFixture fixture;
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    QVERIFY(panel.editor->isReadOnly());
    QVERIFY(!panel.save_button->isEnabled());
    QCOMPARE(panel.editor->placeholderText(), QStringLiteral("...أكتب هنا"));
    // Without a verse neither save nor delete does anything, not even ask.
    panel.enable_editing();
    // setPlainText works whether or not the editor is read-only, so there is text to save here and
    // only the missing verse can hold the save back.
    panel.editor->setPlainText(QStringLiteral("نص"));
    panel.save_note();
    panel.delete_note();
    QVERIFY(UserPrompt::shown().isEmpty());
    QVERIFY(fixture.db->get_all_notes().isEmpty());
}

void TestNotesWidget::verse_without_note()
{
    DetailFixture fixture;
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.set_ayah(1, 3);
    QCOMPARE(panel.verse_label->text(), QStringLiteral("تدبر الآية 3 من سورة الفاتحة"));
    QVERIFY(panel.editor->toPlainText().isEmpty());
    // With no note stored for the verse, a delete request ends before the question and leaves no
    // status message.
    panel.delete_note();
    QVERIFY(UserPrompt::shown().isEmpty());
    QVERIFY(panel.status_label->text().isEmpty());
}

void TestNotesWidget::edit_mode_and_save_button()
{
    DetailFixture fixture;
    fixture.db->add_note(1, 1, QStringLiteral("المحفوظ"));
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.set_ayah(1, 1);

    panel.editor->setPlainText(QStringLiteral("تغيير")); // read-only: no Save
    QVERIFY(!panel.save_button->isEnabled());
    panel.set_ayah(1, 1);

    panel.enable_editing();
    QVERIFY(panel.edit_checkbox->isChecked());
    QVERIFY(!panel.editor->isReadOnly());
    // Back is locked during editing and released when the mode ends, as checked further down.
    QVERIFY(!panel.back_button->isEnabled());
    QCOMPARE(panel.status_label->text(), kEditing);

    // Both sides are compared trimmed: the typed text with its spaces and line break reduces to
    // the stored word, so there is nothing to save.
    panel.editor->setPlainText(QStringLiteral("  المحفوظ \n")); // only white space differs
    QVERIFY(!panel.save_button->isEnabled());
    panel.editor->setPlainText(QStringLiteral("المحفوظ وزيادة"));
    QVERIFY(panel.save_button->isEnabled());

    // Unticking the box ends edit mode through its signal. The editor goes back to the stored
    // text, and the database is not written.
    panel.edit_checkbox->setChecked(false); // drops the edit without asking
    QVERIFY(UserPrompt::shown().isEmpty());
    QCOMPARE(panel.editor->toPlainText(), QStringLiteral("المحفوظ"));
    QVERIFY(panel.editor->isReadOnly());
    QVERIFY(panel.back_button->isEnabled());
    QVERIFY(!panel.save_button->isEnabled());
    QVERIFY(panel.status_label->text().isEmpty());
    QCOMPARE(stored(*fixture.db, 1, 1), QStringList{QStringLiteral("المحفوظ")});
}

// "asked" is the complete list of titles expected, so an empty list means that no question may
// appear. The answer is passed as an int and cast back to a button in save_answers().
void TestNotesWidget::save_answers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("after");

    const QStringList old{QStringLiteral("قديم")};
    // This row asks nothing, so its queued Yes is not used. That Yes must not carry over into the
    // next row, where it would be taken ahead of the No.
    QTest::newRow("unchanged apart from white space")
        << QStringLiteral("\n قديم  ") << int(QMessageBox::Yes) << QStringList{} << kUnchanged
        << old;
    QTest::newRow("answered No") << QStringLiteral("جديد") << int(QMessageBox::No)
                                 << QStringList{kSaveTitle} << kCancelled << old;
    // Trimming affects the outer ends alone: the leading spaces and the final space and line break
    // go, while the line break between the two lines stays.
    QTest::newRow("answered Yes, stored trimmed")
        << QStringLiteral("  جديد\nسطر ثان \n") << int(QMessageBox::Yes) << QStringList{kSaveTitle}
        << kSaved << QStringList{QStringLiteral("جديد\nسطر ثان")};
}

void TestNotesWidget::save_answers()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    QFETCH(QString, message);
    QFETCH(QStringList, after);
    DetailFixture fixture;
    fixture.db->add_note(2, 5, QStringLiteral("قديم"));
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.set_ayah(2, 5);
    panel.enable_editing();
    panel.editor->setPlainText(typed);
    UserPrompt::preset_answer(QMessageBox::StandardButton(answer));
    panel.save_note();

    // An exact comparison, so titles from an earlier row must be gone by now.
    QCOMPARE(UserPrompt::shown(), asked);
    QCOMPARE(stored(*fixture.db, 2, 5), after);
    QCOMPARE(panel.status_label->text(), message);
    QVERIFY(panel.edit_checkbox->isChecked()); // saving never leaves edit mode
    if (message == kSaved) {
        // The trimmed text just stored becomes the new base for detecting changes. The button goes
        // off although the editor was given extra white space, because that difference does not
        // count.
        QCOMPARE(panel.original_content, after.first());
        QVERIFY(!panel.save_button->isEnabled());
    }
    // Status messages are temporary, including those for a cancelled or unneeded save. The label
    // ends up empty and does not return to the edit mode text, even though editing goes on.
    QTRY_VERIFY_WITH_TIMEOUT(panel.status_label->text().isEmpty(), kClearWaitMs);
}

void TestNotesWidget::emptied_note_is_removed_silently()
{
    DetailFixture fixture;
    fixture.db->add_note(2, 5, QStringLiteral("قديم"));
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.set_ayah(2, 5);
    panel.enable_editing();
    // White space trims to an empty text. That differs from the stored note, so it counts as a
    // change and Save becomes available.
    panel.editor->setPlainText(QStringLiteral("  \n "));
    QVERIFY(panel.save_button->isEnabled());
    UserPrompt::preset_answer(QMessageBox::Yes);
    panel.save_note();

    // Saving an empty text deletes the record instead of storing a blank note, so has_note() turns
    // false as well.
    QVERIFY(stored(*fixture.db, 2, 5).isEmpty());
    QVERIFY(!fixture.db->has_note(2, 5));
    QVERIFY(panel.original_content.isEmpty());
    QVERIFY(!panel.save_button->isEnabled());
    QCOMPARE(panel.status_label->text(), kEditing); // no message of its own
    // Leaving edit mode restores the base text. As that was emptied by the save, the old note must
    // not come back into the editor.
    panel.edit_checkbox->setChecked(false);
    QVERIFY(panel.editor->toPlainText().trimmed().isEmpty());
}

void TestNotesWidget::several_notes_show_the_newest_and_touch_only_it()
{
    DetailFixture fixture;
    DbManager &db = *fixture.db;
    db.add_note(2, 7, QStringLiteral("أول"));
    db.add_note(2, 7, QStringLiteral("ثان"));
    db.add_note(2, 7, QStringLiteral("أحدث"));
    // A neighbouring verse serves as a control: its note must still be there after the save, the
    // delete and the emptied save below.
    db.add_note(2, 8, QStringLiteral("آية أخرى"));
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    // isVisible() is false for a child of a hidden window, so without show() the check on the
    // notice could not succeed.
    panel.show();
    panel.set_ayah(2, 7);
    QCOMPARE(panel.editor->toPlainText(), QStringLiteral("أحدث"));
    QVERIFY(panel.notes_notice->isVisible());
    // The wording follows the count: with 3 notes the noun is plural, with 2 it takes the dual
    // form checked after the delete.
    QVERIFY(panel.notes_notice->text().startsWith(QStringLiteral("لهذه الآية 3 ملاحظات…")));
    QVERIFY(panel.notes_notice->text().contains(NotesWidget::verse_notes_key()));

    // Save replaces the shown note only.
    panel.enable_editing();
    panel.editor->setPlainText(QStringLiteral("أحدث معدلة"));
    UserPrompt::preset_answer(QMessageBox::Yes);
    panel.save_note();
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping;
    // the commas in the list would otherwise split it into several macro arguments.
    QCOMPARE(
        stored(db, 2, 7),
        (QStringList{QStringLiteral("أحدث معدلة"), QStringLiteral("ثان"), QStringLiteral("أول")}));

    // Delete removes the shown note only; the next newest is shown, the count follows.
    UserPrompt::preset_answer(QMessageBox::Yes);
    panel.delete_note();
    QCOMPARE(stored(db, 2, 7), (QStringList{QStringLiteral("ثان"), QStringLiteral("أول")}));
    QCOMPARE(panel.editor->toPlainText(), QStringLiteral("ثان"));
    QVERIFY(panel.notes_notice->text().startsWith(QStringLiteral("لهذه الآية 2 ملاحظتان…")));

    // An emptied save removes the shown note alone as well; one note left, no line.
    panel.enable_editing();
    panel.editor->setPlainText(QStringLiteral(" "));
    UserPrompt::preset_answer(QMessageBox::Yes);
    panel.save_note();
    QCOMPARE(stored(db, 2, 7), QStringList{QStringLiteral("أول")});
    // Loads the verse again so that the notice is worked out from the single note that is left.
    panel.load_note();
    QVERIFY(!panel.notes_notice->isVisible());
    QCOMPARE(stored(db, 2, 8), QStringList{QStringLiteral("آية أخرى")});
}

void TestNotesWidget::note_removed_under_the_panel()
{
    DetailFixture fixture;
    DbManager &db = *fixture.db;
    const qint64 id = db.add_note(1, 4, QStringLiteral("قديمة"));
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.set_ayah(1, 4);
    panel.enable_editing();
    panel.editor->setPlainText(QStringLiteral("جديدة"));
    // The record disappears while the panel still shows it and holds its id, as if it had been
    // deleted elsewhere in the program.
    QVERIFY(db.delete_note(id));

    // Answers are used in the order they are queued. The first goes to the normal save question,
    // the second to the one that appears when the record turns out to be missing.
    UserPrompt::preset_answer(QMessageBox::Yes); // save?
    UserPrompt::preset_answer(QMessageBox::No); // as a new note?
    panel.save_note();
    QCOMPARE(UserPrompt::shown(), (QStringList{kSaveTitle, QStringLiteral("الملاحظة غير موجودة")}));
    QVERIFY(panel.status_label->text() != kSaved);
    QVERIFY(db.get_notes(1, 4).isEmpty());
    // Refusing must not lose work: the typed text stays in the editor, edit mode stays on and no
    // note is created, so the save can be tried again.
    QCOMPARE(panel.editor_text(), QStringLiteral("جديدة"));
    QVERIFY(panel.is_editing());

    UserPrompt::preset_answer(QMessageBox::Yes);
    UserPrompt::preset_answer(QMessageBox::Yes);
    panel.save_note();
    QCOMPARE(stored(db, 1, 4), QStringList{QStringLiteral("جديدة")});
    // The panel has to take over the id of the new record. With the old id, the next save would
    // again look for a note that no longer exists.
    QCOMPARE(panel.shown_note_id, db.get_notes(1, 4).first().id);
}

void TestNotesWidget::paste_with_nul_keeps_the_rest()
{
    DetailFixture fixture;
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.set_ayah(1, 5);
    // Needed before pasting, because a read-only editor ignores paste().
    panel.enable_editing();
    // Three letters, a NUL character and three more letters. The expected result has all six
    // letters; text cut off at the NUL would keep just the first three.
    QApplication::clipboard()->setText(QStringLiteral("قبل") + QChar(0) + QStringLiteral("بعد"));
    panel.editor->paste();
    QCOMPARE(panel.editor_text(), QStringLiteral("قبلبعد"));
    UserPrompt::preset_answer(QMessageBox::Yes);
    panel.save_note();
    QCOMPARE(stored(*fixture.db, 1, 5), QStringList{QStringLiteral("قبلبعد")});
}

void TestNotesWidget::delete_in_edit_mode_ends_it()
{
    DetailFixture fixture;
    fixture.db->add_note(1, 2, QStringLiteral("للحذف"));
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.set_ayah(1, 2);
    panel.enable_editing();
    UserPrompt::preset_answer(QMessageBox::Yes);
    // A successful delete ends edit mode and clears both the editor and the base text, so the
    // removed note cannot be restored or compared against.
    panel.delete_note();

    QVERIFY(!fixture.db->has_note(1, 2));
    QVERIFY(!panel.edit_checkbox->isChecked());
    QVERIFY(panel.editor->isReadOnly());
    QVERIFY(panel.editor->toPlainText().isEmpty());
    QVERIFY(panel.original_content.isEmpty());
    QCOMPARE(panel.status_label->text(), kDeleted);
    QTRY_VERIFY_WITH_TIMEOUT(panel.status_label->text().isEmpty(), kClearWaitMs);
}

void TestNotesWidget::delete_answered_no_keeps_the_note()
{
    DetailFixture fixture;
    fixture.db->add_note(1, 2, QStringLiteral("باقية"));
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.set_ayah(1, 2);
    UserPrompt::preset_answer(QMessageBox::No);
    panel.delete_note();
    QCOMPARE(UserPrompt::shown(), QStringList{kDeleteTitle});
    QCOMPARE(stored(*fixture.db, 1, 2), QStringList{QStringLiteral("باقية")});
    QCOMPARE(panel.editor->toPlainText(), QStringLiteral("باقية"));
    QVERIFY(panel.status_label->text().isEmpty());
}

void TestNotesWidget::another_verse_drops_the_edits()
{
    DetailFixture fixture;
    fixture.db->add_note(1, 1, QStringLiteral("الأولى"));
    fixture.db->add_note(1, 2, QStringLiteral("الثانية"));
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.set_ayah(1, 1);
    panel.enable_editing();
    panel.editor->setPlainText(QStringLiteral("تعديل غير محفوظ"));
    // Changing the verse throws away unsaved text without a question, ends edit mode and loads the
    // other note. The edit must not be written to either verse.
    panel.set_ayah(1, 2);

    QVERIFY(UserPrompt::shown().isEmpty());
    QVERIFY(!panel.edit_checkbox->isChecked());
    QVERIFY(panel.status_label->text().isEmpty());
    QCOMPARE(panel.editor->toPlainText(), QStringLiteral("الثانية"));
    QCOMPARE(stored(*fixture.db, 1, 1), QStringList{QStringLiteral("الأولى")});
}

void TestNotesWidget::any_text_survives_a_restart_data()
{
    QTest::addColumn<QString>("text");
    QString long_text;
    // size() counts UTF-16 units, not bytes, so the loop stops at 102400 units or slightly more.
    while (long_text.size() < 100 * 1024)
        long_text += QStringLiteral("سطر من التدبر \"مقتبس\" و'آخر' ١٢٣\n");
    QTest::newRow("arabic with vowel signs") << QStringLiteral("بِسْمِ ٱللَّهِ ٱلرَّحْمَٰنِ");
    QTest::newRow("line breaks and blank lines") << QStringLiteral("الأول\n\nالثالث\n\tمزاح");
    // Quotes, SQL words and markup must come back as the same characters, neither run, decoded nor
    // stripped.
    QTest::newRow("quotes and markup-like text")
        << QStringLiteral("\"قال\" 'x' <b>ليس وسما</b> &amp; ; -- DROP TABLE notes;");
    QTest::newRow("no-break space and emoji") << QStringLiteral("كلمة\u00A0كلمة 🌙");
    // Trimmed because saving trims too. A row with white space at either end could never equal
    // what is read back.
    QTest::newRow("100 kB") << long_text.trimmed();
}

void TestNotesWidget::any_text_survives_a_restart()
{
    QFETCH(QString, text);
    DetailFixture fixture;
    {
        // The inner block destroys the first panel before the data is read again, so nothing
        // checked later can come from its memory.
        NotesWidget panel(fixture.db.get(), fixture.engine.get());
        panel.set_ayah(2, 100);
        panel.enable_editing();
        panel.editor->setPlainText(QStringLiteral("  \n") + text + QStringLiteral("\n  "));
        UserPrompt::preset_answer(QMessageBox::Yes);
        panel.save_note();
        QCOMPARE(panel.status_label->text(), kSaved);
    }
    // A second DbManager on the same folder stands for the restart: the text has to come from the
    // stored data. It is declared before the panel that points to it, so it lives longer.
    DbManager reopened(fixture.data_folder());
    QCOMPARE(stored(reopened, 2, 100), QStringList{text});
    NotesWidget panel(&reopened, fixture.engine.get());
    panel.set_ayah(2, 100);
    // Uses editor_text() rather than toPlainText(), because Qt's toPlainText() turns no-break
    // spaces into ordinary ones and the row containing one would fail.
    QCOMPARE(panel.editor_text(), text);
    // Read back unchanged, it counts as unchanged.
    panel.enable_editing();
    QVERIFY(!panel.save_button->isEnabled());
}

void TestNotesWidget::store_errors_keep_the_typed_text()
{
    DetailFixture fixture;
    fixture.db->add_note(2, 9, QStringLiteral("قديم"));
    // A short wait for a locked database, so that the failing save and delete below return
    // quickly.
    fixture.db->set_busy_timeout(50);
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.set_ayah(2, 9);
    panel.enable_editing();
    panel.editor->setPlainText(QStringLiteral("نص مهم"));
    {
        // Blocks writing until the end of this block. Reading still works meanwhile, which is why
        // stored() can be used inside it.
        WriteLock lock(fixture.db->db_path());
        UserPrompt::preset_answer(QMessageBox::Yes);
        panel.save_note();
        // Only the start of the message is fixed here; the full text is printed if the check
        // fails.
        QVERIFY2(panel.status_label->text().startsWith(QStringLiteral("تعذر حفظ الملاحظة")),
                 qPrintable(panel.status_label->text()));
        QCOMPARE(panel.editor->toPlainText(), QStringLiteral("نص مهم"));
        QVERIFY(panel.edit_checkbox->isChecked());
        QVERIFY(panel.save_button->isEnabled());
        QCOMPARE(stored(*fixture.db, 2, 9), QStringList{QStringLiteral("قديم")});

        UserPrompt::preset_answer(QMessageBox::Yes);
        // A failed delete must change nothing in the panel: unlike a successful one, it leaves
        // edit mode on and the typed text in place.
        panel.delete_note();
        QVERIFY(panel.status_label->text().startsWith(QStringLiteral("تعذر حذف الملاحظة")));
        QCOMPARE(panel.editor->toPlainText(), QStringLiteral("نص مهم"));
        QVERIFY(panel.edit_checkbox->isChecked());
        QCOMPARE(stored(*fixture.db, 2, 9), QStringList{QStringLiteral("قديم")});
    }
    // Once the store can be written again the same text saves.
    UserPrompt::preset_answer(QMessageBox::Yes);
    panel.save_note();
    QCOMPARE(panel.status_label->text(), kSaved);
    QCOMPARE(stored(*fixture.db, 2, 9), QStringList{QStringLiteral("نص مهم")});
}

void TestNotesWidget::font_size_limits_and_persistence()
{
    DetailFixture fixture;
    {
        NotesWidget panel(fixture.db.get(), fixture.engine.get());
        QCOMPARE(panel.editor->font().pointSize(), 12);
        // One click is one point, so 20 clicks from 12 would give 32. The size stops at the upper
        // limit of 24.
        for (int i = 0; i < 20; ++i)
            panel.increase_font_btn->click();
        QCOMPARE(panel.font_size, 24);
        QCOMPARE(panel.editor->font().pointSize(), 24);
        // The fallback of 0 lies outside the allowed range, so a setting that was never written
        // cannot pass for a stored size.
        QCOMPARE(AppSettings().get_int(QStringLiteral("notes_font_size"), 0), 24);
        panel.decrease_font_btn->click();
    }
    {
        // A new panel starts from the stored size: 24 less the single click above is 23, which
        // shows that the decrease was stored too.
        NotesWidget panel(fixture.db.get(), fixture.engine.get());
        QCOMPARE(panel.editor->font().pointSize(), 23);
        // Thirty steps down from 23 would pass zero; the size stops at the lower limit of 8.
        for (int i = 0; i < 30; ++i)
            panel.decrease_font_size();
        QCOMPARE(panel.editor->font().pointSize(), 8);
        QCOMPARE(AppSettings().get_int(QStringLiteral("notes_font_size"), 0), 8);
    }
    // A stored size outside the range is brought back into it.
    AppSettings().set(QStringLiteral("notes_font_size"), 300);
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    QCOMPARE(panel.font_size, 24);
}

namespace {

// Answers the next real question box with Enter, as a user who confirms without reading, and
// tells which button that chose.
class EnterOnQuestion
{
public:
    EnterOnQuestion()
    {
        // A message box runs its own event loop, so the test is stuck inside save_note() or
        // delete_note() while it is open. The timer still fires in that loop and can press the key
        // from there.
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Gives null when no modal window is open yet or when it is not a message box; the
            // next tick then tries again.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the key press, so one object answers one box.
            m_timer.stop();
            // Read while the box is still open, since the key press closes it. Enter triggers the
            // default button, so this is also the button chosen. It stays NoButton if no box ever
            // appears.
            m_default = box->defaultButton() ? box->standardButton(box->defaultButton())
                                             : QMessageBox::NoButton;
            QTest::keyClick(box, Qt::Key_Return);
        });
        m_timer.start();
    }
    QMessageBox::StandardButton chosen() const { return m_default; }

private:
    QTimer m_timer;
    QMessageBox::StandardButton m_default = QMessageBox::NoButton;
};

} // namespace

// Ctrl+S and then Enter saves: the save question defaults to Yes. The delete question keeps
// No, the safe answer to a destructive question.
void TestNotesWidget::enter_saves_but_does_not_delete()
{
    DetailFixture fixture;
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.show();
    panel.set_ayah(2, 4);
    panel.enable_editing();
    panel.editor->setPlainText(QStringLiteral("تدبر"));
    // Makes UserPrompt open real boxes, as the default button is a property of the box itself and
    // queued answers would bypass it.
    UserPrompt::set_test_mode(false);
    {
        EnterOnQuestion enter;
        panel.save_note();
        QCOMPARE(enter.chosen(), QMessageBox::Yes);
    }
    QCOMPARE(stored(*fixture.db, 2, 4), QStringList{QStringLiteral("تدبر")});
    QCOMPARE(panel.status_label->text(), kSaved);
    {
        EnterOnQuestion enter;
        panel.delete_note();
        QCOMPARE(enter.chosen(), QMessageBox::No);
    }
    UserPrompt::set_test_mode(true);
    QCOMPARE(stored(*fixture.db, 2, 4), QStringList{QStringLiteral("تدبر")});
}

void TestNotesWidget::arabic_note_and_placeholder_are_right_aligned()
{
    DetailFixture fixture;
    NotesWidget panel(fixture.db.get(), fixture.engine.get());
    panel.resize(600, 300);
    panel.show();
    // Waits until the window is really on screen, so that the sizes and cursor positions measured
    // below come from a finished layout.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.set_ayah(1, 1);
    QPlainTextEdit *editor = panel.editor;
    const QRect area = editor->viewport()->rect();

    // The placeholder: its ink lies in the right half of the empty editor.
    const QImage empty = editor->viewport()->grab().toImage();
    // The centre of the empty editor lies well below the single placeholder line, so its colour
    // serves as the background.
    const QColor base = empty.pixelColor(area.center());
    // Becomes the smallest x at which a pixel differs from the background. In an area 580 wide,
    // for example, it must end up above 290.
    int leftmost = area.width();
    // The placeholder sits on the first line, so the top 40 rows are enough.
    for (int y = 0; y < qMin(area.height(), 40); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            if (empty.pixelColor(x, y) != base)
                leftmost = qMin(leftmost, x);
        }
    }
    QVERIFY2(leftmost > area.width() / 2, qPrintable(QString::number(leftmost)));

    // Typed Arabic: the line starts at the right edge and runs right to left.
    panel.enable_editing();
    editor->setPlainText(QStringLiteral("تدبر قصير"));
    // The cursors mark the logical start and end of the text. In a line running right to left, x
    // shrinks as the text goes on, so the end must lie left of the start.
    QTextCursor start(editor->document());
    start.movePosition(QTextCursor::Start);
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    QVERIFY(editor->cursorRect(start).x() > area.width() * 3 / 4);
    QVERIFY(editor->cursorRect(end).x() > area.width() / 2);
    QVERIFY(editor->cursorRect(end).x() < editor->cursorRect(start).x());
    // A second line of Arabic too, and Latin text keeps its own direction at the right.
    editor->setPlainText(QStringLiteral("سطر\nline"));
    QTextCursor latin(editor->document());
    latin.movePosition(QTextCursor::End);
    // The Latin word reads left to right, yet its line is still placed at the right edge, so the
    // cursor after its last letter lies in the right half.
    QVERIFY(editor->cursorRect(latin).x() > area.width() / 2);
}

// Generates main() with the application object that widgets need. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and its generated code needs the
// full definition.
QTEST_MAIN(TestNotesWidget)
#include "test_notes_widget.moc"
