// Every command and dialog that writes to the store, run while another program holds the
// database file locked: the store fails, and the reader sees a message, keeps what was on screen,
// and can do the same again once the file is free. No exception may leave a slot; QtTest would
// report one that reached it.
#include "../courses/course_fixture.h"
#include "../store/read_only_folder.h"
#include "../store/small_disk.h"
#include "../store/store_fixture.h"
#include "models/database/disk_full.h"
#include "models/transfer/archive_exporter.h"
#include "views/detail_view.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/dialogs/pinned/pinned_verses_dialog.h"
#include "views/dialogs/transfer/data_transfer_dialog.h"
#include "views/user_data_commands.h"
#include "views/widgets/note_editor.h"
#include "views/widgets/notes_widget.h"
#include "views/widgets/search_input.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The window's actions wait only a moment for the file, then say who holds it.
const QString kLocked = store_held_text();

// What one case needs beside the window: files it made and the dialog it opened itself.
struct Scene
{
    MainWindow *window = nullptr;
    // Exports and import files go here; it is a temporary folder that lives as long as the test
    // function.
    QString folder;
    // The tests declare their Scene after the window, so this dialog, which works on the window's
    // store, is destroyed before the window.
    std::unique_ptr<DataTransferDialog> transfer;
    QString typed; // text the reader typed, which must stay on screen
};

using Step = std::function<void(Scene &)>;
using Reading = std::function<QString(Scene &)>;

QString status_line_text(Scene &s)
{
    return s.window->result_count_label()->text();
}

// Returns the newest prompt text, or an empty string when no prompt was shown, in which case the
// comparison with the expected message fails. The tests clear the list just before the command, so
// a box from the preparation is not taken for its answer.
QString last_box(Scene &)
{
    return UserPrompt::shown_texts().isEmpty() ? QString() : UserPrompt::shown_texts().last();
}

NotesWidget *notes_panel(Scene &s)
{
    return s.window->detail_view()->notes_widget;
}

// Selects a verse of surah 1 and waits until it is the current result, since commands such as
// pinning act on that. A failed QTRY_VERIFY returns from this helper only and its caller goes on,
// which is why the tests look at currentTestFailed() after the preparation.
void select_verse(Scene &s, int ayah)
{
    s.window->load_and_show_ayah(1, ayah);
    QTRY_VERIFY(s.window->current_result() && s.window->current_result()->ayah == ayah);
}

void open_verse_detail(Scene &s, int ayah)
{
    select_verse(s, ayah);
    // The detail view opens on the list's current index, so the verse has to be selected first.
    s.window->show_detail_view(s.window->results_view()->currentIndex());
    QTRY_VERIFY(s.window->detail_view_shown());
}

WordDictionaryDialog *dictionary(Scene &s)
{
    return s.window->user_data_commands()->word_dictionary();
}

// Opens the dictionary on a word the store holds.
void show_dictionary_on(Scene &s, const QString &word)
{
    s.window->show_word_dictionary();
    WordDictionaryDialog *d = dictionary(s);
    // Pressed first so that finding the word does not depend on which words the dialog lists when
    // it opens.
    d->all_button->click();
    const QList<QListWidgetItem *> found = d->word_list->findItems(word, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    d->word_list->setCurrentItem(found.first());
    // Setting the current item sends no click signal, so a real mouse click on the middle of the
    // row follows, as a reader would make it.
    QTest::mouseClick(d->word_list->viewport(), Qt::LeftButton, {},
                      d->word_list->visualItemRect(found.first()).center());
}

// Stores the word through the store and not through the dialog, then opens the dialog on it. It
// needs a writable store; the read-only rows call show_dictionary_on() directly with a word put
// there beforehand.
void open_dictionary_on(Scene &s, const QString &word)
{
    s.window->store().add_word(word, QStringLiteral("تعريف"));
    show_dictionary_on(s, word);
}

PinnedVersesDialog *pinned_dialog(Scene &s)
{
    // Finds the dialog by its type among the window's children and gives null when there is none,
    // which pinned_message() and the locked store test both allow for.
    return s.window->findChild<PinnedVersesDialog *>();
}

// This dialog reports in a message box of its own and not through UserPrompt, so last_box() would
// miss it. Without a dialog or a box the result is an empty string.
QString pinned_message(Scene &s)
{
    PinnedVersesDialog *d = pinned_dialog(s);
    return d && d->message_box ? d->message_box->text() : QString();
}

// Opens the pinned verses dialog on a second group "درس" that holds 1:1 and 1:2.
void open_pinned_on_second_group(Scene &s)
{
    // The group and its two verses are stored before the dialog opens, so that it finds them when
    // it reads the store.
    DbManager &db = s.window->store();
    const qint64 id = *db.create_pinned_group(QStringLiteral("درس"));
    db.add_pinned_verse(1, 1, id);
    db.add_pinned_verse(1, 2, id);
    s.window->show_pinned_dialog();
    PinnedVersesDialog *d = pinned_dialog(s);
    QVERIFY(d);
    // Matched by its beginning, so the row is found even if its text carries more than the group's
    // name.
    const QList<QListWidgetItem *> found
        = d->group_list->findItems(QStringLiteral("درس"), Qt::MatchStartsWith);
    QVERIFY(!found.isEmpty());
    d->group_list->setCurrentItem(found.first());
}

NotesManagerDialog *notes_manager(Scene &s)
{
    return s.window->user_data_commands()->notes_manager();
}

void open_notes_manager_on_a_note(Scene &s)
{
    // The note is stored before the manager opens, so that there is a row to select.
    s.window->store().add_note(1, 3, QStringLiteral("ملاحظة قديمة"));
    s.window->show_notes_manager();
    NotesManagerDialog *d = notes_manager(s);
    d->notes_list->setCurrentRow(0);
    // Selecting the row must have loaded a note, because the save and delete steps act on the
    // current one.
    QVERIFY(d->current_note.has_value());
}

// Exports the store's `kind` into the test folder and opens the transfer dialog.
void export_and_open_transfer(Scene &s, TransferKind kind)
{
    // The archive is written by the exporter itself, so the dialog is used for the import alone.
    // The export happens during the preparation, while nothing stands in the store's way.
    QVERIFY(ArchiveExporter(s.window->store(), s.window->corpus(), {})
                .run(kind, s.folder + QStringLiteral("/export.zip")));
    s.transfer = std::make_unique<DataTransferDialog>(s.window->store(), s.window->corpus(),
                                                      s.window->verse_detail_view(), s.window);
    s.transfer->show();
}

// Imports that export again through the dialog's button, and waits for the import to end.
void import_in_transfer(Scene &s, TransferKind kind)
{
    // The path has to be set before the click, because the click is what asks for the file.
    UserPrompt::preset_text(s.folder + QStringLiteral("/export.zip"));
    s.transfer->import_button(kind)->click();
    // The import goes on after the click returns. Reading the log before the dialog stops being
    // busy could catch a progress line instead of the outcome.
    QTRY_VERIFY(!s.transfer->is_busy());
}

// The transfer log's last line without its bullet.
QString last_log_line(Scene &s)
{
    // Splitting an empty log still gives one empty string, so last() has an element to return. The
    // pattern removes leading characters that are not letters, digits or underscores: "• Import
    // failed: x" becomes "Import failed: x".
    QStringList lines = s.transfer->progress_log->toPlainText().split(u'\n');
    return lines.last().remove(QRegularExpression(QStringLiteral("^\\W+")));
}

} // namespace

// The test tables carry these function types in QVariant, which needs them declared as metatypes.
// The macro has to stand outside a namespace, and before the first addColumn or QFETCH that uses
// the type.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Reading)

class TestStoreFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }
    // QtTest runs init() and cleanup() around each data row, so what one command writes is not
    // seen by the next. The window is a local of the test function and is gone before cleanup()
    // drops the fixture.
    void init() { m_fixture = fresh_window_fixture(); }
    void cleanup() { m_fixture.reset(); }

    // QtTest takes the rows for a test from the slot of the same name ending in _data, so the two
    // must be renamed together.
    void locked_store_gives_a_message_data();
    void locked_store_gives_a_message();
    void full_disk_keeps_the_text_data();
    void full_disk_keeps_the_text();
    void read_only_store_refuses_every_save_data();
    void read_only_store_refuses_every_save();

private:
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
};

// The rows hold functions, so nothing touches a window while the table is built. Prepared answers
// and texts for prompts belong in "act" and not in "prepare": the command runs twice, and each run
// needs an answer of its own.
void TestStoreFailures::locked_store_gives_a_message_data()
{
    QTest::addColumn<Step>("prepare"); // before the file is locked
    QTest::addColumn<Step>("act"); // the command, once under the lock and once after it
    QTest::addColumn<Reading>("message"); // where the command reports
    QTest::addColumn<QString>("expected"); // how the failure's message starts
    QTest::addColumn<Reading>("kept"); // what must still be on screen after the failure

    // For rows with no text to protect: the empty result equals Scene::typed, which such a row
    // leaves empty, so the comparison after the failure still holds.
    const Reading nothing = [](Scene &) { return QString(); };

    // ---- notes
    QTest::newRow("notes panel: save") << Step([](Scene &s) {
        // The verse comes first, then editing, then the text: the panel edits the note of the
        // verse that is open.
        open_verse_detail(s, 2);
        notes_panel(s)->enable_editing();
        s.typed = QStringLiteral("ملاحظة جديدة");
        notes_panel(s)->editor->setPlainText(s.typed);
    }) << Step([](Scene &s) {
        // Answers a question asked on saving, so that the click does not wait for a person.
        UserPrompt::preset_answer(QMessageBox::Yes);
        notes_panel(s)->save_button->click();
    }) << Reading([](Scene &s) { return notes_panel(s)->status_label->text(); })
                                       << QStringLiteral("تعذر حفظ الملاحظة: ")
            + kLocked << Reading([](Scene &s) { return notes_panel(s)->editor_text(); });
    QTest::newRow("notes panel: delete") << Step([](Scene &s) {
        // Stored before the verse is opened, so that the panel loads it.
        s.window->store().add_note(1, 2, QStringLiteral("ملاحظة"));
        // Nothing is typed here; this is the stored text, which the panel must go on showing when
        // the deletion fails.
        s.typed = QStringLiteral("ملاحظة");
        open_verse_detail(s, 2);
    }) << Step([](Scene &s) {
        UserPrompt::preset_answer(QMessageBox::Yes);
        s.window->delete_note();
    }) << Reading([](Scene &s) { return notes_panel(s)->status_label->text(); })
                                         << QStringLiteral("تعذر حذف الملاحظة: ")
            + kLocked << Reading([](Scene &s) { return notes_panel(s)->editor_text(); });
    QTest::newRow("notes manager: save")
        << Step([](Scene &s) {
               open_notes_manager_on_a_note(s);
               NotesManagerDialog *d = notes_manager(s);
               // setPlainText() would fill a read-only field as well, so the test turns editing on
               // itself, as a reader would.
               d->edit_checkbox->setChecked(true);
               s.typed = QStringLiteral("ملاحظة معدلة");
               d->note_content->setPlainText(s.typed);
           })
        << Step([](Scene &s) { notes_manager(s)->save_button->click(); }) << Reading(last_box)
        << QStringLiteral("تعذر حفظ التسجيل\n") + kLocked
        << Reading([](Scene &s) { return notes_manager(s)->note_text(); });
    QTest::newRow("notes manager: delete") << Step([](Scene &s) {
        open_notes_manager_on_a_note(s);
        // The text of the note that open_notes_manager_on_a_note() stored; a failed deletion must
        // leave it on screen.
        s.typed = QStringLiteral("ملاحظة قديمة");
    }) << Step([](Scene &s) {
        UserPrompt::preset_answer(QMessageBox::Yes);
        notes_manager(s)->delete_button->click();
    }) << Reading(last_box)
                                           << QStringLiteral("تعذر حذف التسجيل\n")
            + kLocked << Reading([](Scene &s) { return notes_manager(s)->note_text(); });

    // ---- bookmarks and pinned verses
    QTest::newRow("bookmark") << Step([](Scene &s) { select_verse(s, 4); })
                              << Step([](Scene &s) { s.window->bookmark_current_ayah(); })
                              << Reading(status_line_text)
                              << QStringLiteral("تعذر حفظ الآية في المرجعية") << nothing;
    QTest::newRow("pin") << Step([](Scene &s) { select_verse(s, 4); })
                         << Step([](Scene &s) { s.window->pin_current_verse(); })
                         << Reading(status_line_text)
                         << QStringLiteral("تعذر تثبيت الآية: ") + kLocked << nothing;
    // Pinning and unpinning are the same command, which goes by the verse's present state. The
    // preparation therefore pins 1:4 while the file is free and checks it, so that the run under
    // the lock tries to remove the pin.
    QTest::newRow("unpin") << Step([](Scene &s) {
        select_verse(s, 4);
        s.window->pin_current_verse();
        QVERIFY(s.window->is_pinned_verse(1, 4));
        // Selected again so that the command under test acts on 1:4 even if pinning changed the
        // current result.
        select_verse(s, 4);
    }) << Step([](Scene &s) { s.window->pin_current_verse(); })
                           << Reading(status_line_text)
                           << QStringLiteral("تعذر إزالة التثبيت: ") + kLocked << nothing;
    QTest::newRow("pinned groups: new group")
        << Step([](Scene &s) { s.window->show_pinned_dialog(); }) << Step([](Scene &s) {
               // The name for the new group is given anew on each run, first under the lock and
               // then with the file free.
               UserPrompt::preset_text(QStringLiteral("مراجعة"));
               pinned_dialog(s)->new_button->click();
           })
        << Reading(pinned_message) << QStringLiteral("خطأ في إنشاء المجموعة: ") + kLocked
        << nothing;
    QTest::newRow("pinned groups: rename")
        << Step(open_pinned_on_second_group) << Step([](Scene &s) {
               UserPrompt::preset_text(QStringLiteral("درس ثان"));
               PinnedVersesDialog *d = pinned_dialog(s);
               // The rename is called directly on the selected item, which
               // open_pinned_on_second_group() has made current.
               d->edit_group_name(d->group_list->currentItem());
           })
        << Reading(pinned_message) << QStringLiteral("خطأ في تعديل الاسم: ") + kLocked << nothing;
    QTest::newRow("pinned groups: make active")
        << Step(open_pinned_on_second_group)
        << Step([](Scene &s) { pinned_dialog(s)->set_default_button->click(); })
        << Reading(pinned_message) << QStringLiteral("خطأ في تعيين المجموعة النشطة: ") + kLocked
        << nothing;
    QTest::newRow("pinned groups: delete")
        << Step(open_pinned_on_second_group) << Step([](Scene &s) {
               // Confirms the deletion, so that the click gets as far as the store.
               UserPrompt::preset_answer(QMessageBox::Yes);
               pinned_dialog(s)->delete_button->click();
           })
        << Reading(pinned_message) << QStringLiteral("خطأ في حذف المجموعة: ") + kLocked << nothing;
    QTest::newRow("pinned groups: save the order")
        << Step([](Scene &s) {
               open_pinned_on_second_group(s);
               PinnedVersesDialog *d = pinned_dialog(s);
               // Moves the second row above the first, which gives the dialog a changed order to
               // save. The move belongs to the preparation; only the save button is pressed under
               // the lock.
               d->verse_list->setCurrentRow(1);
               d->move_up_button->click();
           })
        << Step([](Scene &s) { pinned_dialog(s)->save_button->click(); }) << Reading(pinned_message)
        << QStringLiteral("خطأ في حفظ التغييرات: ") + kLocked << nothing;

    // ---- courses
    QTest::newRow("course manager: save") << Step([](Scene &s) {
        s.window->show_course_manager();
        s.typed = QStringLiteral("درس الفاتحة");
        s.window->user_data_commands()->course_manager()->title_edit->setText(s.typed);
    }) << Step([](Scene &s) {
        // The course manager reports in its own status bar, so the message is read there and not
        // from a prompt or the window's status line.
        s.window->user_data_commands()->course_manager()->save_button->click();
    }) << Reading([](Scene &s) {
        return s.window->user_data_commands()->course_manager()->status_bar->currentMessage();
    }) << QStringLiteral("Database error: ") + kLocked
                                          << Reading([](Scene &s) {
                                                 return s.window->user_data_commands()
                                                     ->course_manager()
                                                     ->title_edit->text();
                                             });
    QTest::newRow("add the verses to a course") << Step([](Scene &s) {
        // The course must exist before the file is locked, since the command adds to a course and
        // does not create one. The empty id asks for a new course.
        s.window->store().save_course(std::nullopt, QStringLiteral("Lesson"), {});
        select_verse(s, 4);
    }) << Step([](Scene &s) {
        // Arranged before the command, because the picker opens and has to be answered while
        // add_ayah_to_course() is still running.
        answer_picker(
            [](CourseSelectionDialog &p) { return pick_title(p, QStringLiteral("Lesson")); });
        s.window->add_ayah_to_course();
    }) << Reading(status_line_text) << QStringLiteral("Database error: ") + kLocked
                                                << nothing;

    // ---- word dictionary
    QTest::newRow("dictionary: add")
        << Step([](Scene &s) { s.window->show_word_dictionary(); }) << Step([](Scene &s) {
               // Stands for the word the reader would type when asked; the failure is then told in
               // a message box.
               UserPrompt::preset_text(QStringLiteral("كتاب"));
               dictionary(s)->add_button->click();
           })
        << Reading(last_box) << QStringLiteral("فشل إضافة الكلمة\n") + kLocked << nothing;
    QTest::newRow("dictionary: edit")
        << Step([](Scene &s) {
               open_dictionary_on(s, QStringLiteral("قلم"));
               // Editing is started before the text is replaced, and the save button is left for
               // the run under the lock.
               dictionary(s)->edit_button->click();
               s.typed = QStringLiteral("أداة الكتابة");
               dictionary(s)->definition_edit->setPlainText(s.typed);
           })
        << Step([](Scene &s) { dictionary(s)->save_button->click(); }) << Reading(last_box)
        << QStringLiteral("فشل حفظ التعريف\n") + kLocked
        << Reading([](Scene &s) { return dictionary(s)->definition_edit->toPlainText(); });
    QTest::newRow("dictionary: delete")
        << Step([](Scene &s) { open_dictionary_on(s, QStringLiteral("قلم")); })
        << Step([](Scene &s) {
               // Confirms the deletion. The failed run must leave the word selected, because the
               // second run presses the same button without choosing it again.
               UserPrompt::preset_answer(QMessageBox::Yes);
               dictionary(s)->delete_button->click();
           })
        << Reading(last_box) << QStringLiteral("فشل حذف الكلمة\n") + kLocked << nothing;
    QTest::newRow("dictionary: import") << Step([](Scene &s) {
        s.window->show_word_dictionary();
        QFile file(s.folder + QStringLiteral("/words.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A header line and one entry, written as UTF-8. The QFile is local to this step, so it is
        // flushed and closed before the command reads the file.
        file.write(QStringLiteral("Word,Definition\nنور,ضياء\n").toUtf8());
    }) << Step([](Scene &s) {
        UserPrompt::preset_text(s.folder + QStringLiteral("/words.csv"));
        dictionary(s)->import_button->click();
    }) << Reading(last_box) << QStringLiteral("فشل استيراد الملف:\n") + kLocked
                                        << nothing;

    // ---- data transfer
    // An archive with a bookmark, which the import sets again whatever the store holds.
    QTest::newRow("data transfer: import")
        << Step([](Scene &s) {
               // Stored and exported while the file is free; the lock is taken only after the
               // preparation.
               s.window->store().add_bookmark(1, 6);
               export_and_open_transfer(s, TransferKind::Bookmarks);
           })
        << Step([](Scene &s) { import_in_transfer(s, TransferKind::Bookmarks); })
        << Reading(last_log_line) << QStringLiteral("Import failed: ") + kLocked << nothing;
}

// Runs one command twice: first while a second connection holds the write lock, when it must give
// the expected message and leave the text alone, and then with the file free, when the lock must
// no longer be the complaint. A search at the end shows that the window still works.
void TestStoreFailures::locked_store_gives_a_message()
{
    QFETCH(Step, prepare);
    QFETCH(Step, act);
    QFETCH(Reading, message);
    QFETCH(QString, expected);
    QFETCH(Reading, kept);

    QTemporaryDir files;
    MainWindow window(m_fixture->setup());
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The first listing has to be there before the preparation, whose steps select verses in it.
    QTRY_VERIFY(window.listing().has_value());

    Scene scene;
    scene.window = &window;
    scene.folder = files.path();
    prepare(scene);
    // A QVERIFY that fails inside a step returns from that step only. Without this check the
    // command would run on a scene that was only half prepared.
    if (QTest::currentTestFailed())
        return;
    // Copied before the command runs, because a step may change the scene it is given.
    const QString typed = scene.typed;

    // Another program's write transaction holds the file: every write of ours fails.
    auto other = std::make_unique<RawDb>(window.store().db_path());
    // IMMEDIATE takes SQLite's write lock at once and not at the first write. Other connections
    // can still read, so the window can go on showing what it needs while its own writes are
    // refused.
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    other->exec(QStringLiteral("INSERT INTO notes (surah, ayah, content) VALUES (3, 3, 'other')"));

    // Drops the prompts of the preparation, so that last_box() can only return one raised by the
    // command.
    UserPrompt::shown_texts().clear();
    act(scene);
    // Only the beginning is compared, so a row may leave out the end of the message; the bookmark
    // row gives no reason, for instance.
    QVERIFY2(message(scene).startsWith(expected), qPrintable(message(scene)));
    QCOMPARE(kept(scene), typed);

    // Once the file is free, the same command goes through.
    other->exec(QStringLiteral("ROLLBACK"));
    // Closes the second connection as well, so nothing of it is left when the command runs again.
    other.reset();
    // The reader dismisses the message boxes of the failure.
    UserPrompt::shown_texts().clear();
    // The pinned dialog keeps a pointer to its box. Until the box is closed and the pointer is
    // null, pinned_message() would return the old failure and the second run would seem to fail
    // too.
    if (PinnedVersesDialog *d = pinned_dialog(scene); d && d->message_box) {
        d->message_box->close();
        QTRY_VERIFY(!d->message_box);
    }
    act(scene);
    // Success is worded differently from row to row, so the check is only that the lock is no
    // longer named.
    QVERIFY2(!message(scene).contains(kLocked), qPrintable(message(scene)));

    // And the window still lists and searches.
    window.search_input()->setText(QStringLiteral("الله"));
    window.search();
    // While there is no listing the expression gives Surah, which is not the kind waited for, so
    // the wait simply continues.
    QTRY_COMPARE(window.listing() ? window.listing()->kind() : Listing::Kind::Surah,
                 Listing::Kind::Search);
}

// A store on a full disk: a save fails, says so plainly, and what the reader wrote stays.
void TestStoreFailures::full_disk_keeps_the_text_data()
{
    QTest::addColumn<Step>("prepare");
    QTest::addColumn<Step>("act");
    QTest::addColumn<Reading>("message");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Reading>("kept");

    // Saving asks the same question as in the locked case, but the message is now compared as a
    // whole, with the full disk given as the reason in Arabic.
    QTest::newRow("notes panel") << Step([](Scene &s) {
        open_verse_detail(s, 2);
        notes_panel(s)->enable_editing();
        // 3000 letters of two UTF-8 bytes each make 6000 bytes. That is more than SQLite's default
        // page of 4096, so such a text does not fit into space left over in one page.
        s.typed = QString(3000, QChar(0x0645));
        notes_panel(s)->editor->setPlainText(s.typed);
    }) << Step([](Scene &s) {
        UserPrompt::preset_answer(QMessageBox::Yes);
        notes_panel(s)->save_button->click();
    }) << Reading([](Scene &s) { return notes_panel(s)->status_label->text(); })
                                 << QStringLiteral("تعذر حفظ الملاحظة: ") + disk_full_text_arabic()
                                 << Reading([](Scene &s) { return notes_panel(s)->editor_text(); });
    // Here the full disk message stands alone, in English and naming the course, without the
    // "Database error: " prefix of the locked case.
    QTest::newRow("course manager") << Step([](Scene &s) {
        s.window->show_course_manager();
        // The title is a QLineEdit, which by default cuts text only after 32767 characters, so all
        // 3000 stay in the field and can be compared.
        s.typed = QString(3000, QChar(0x0645));
        s.window->user_data_commands()->course_manager()->title_edit->setText(s.typed);
    }) << Step([](Scene &s) {
        s.window->user_data_commands()->course_manager()->save_button->click();
    }) << Reading([](Scene &s) {
        return s.window->user_data_commands()->course_manager()->status_bar->currentMessage();
    }) << disk_full_text(QStringLiteral("course"))
                                    << Reading([](Scene &s) {
                                           return s.window->user_data_commands()
                                               ->course_manager()
                                               ->title_edit->text();
                                       });
    QTest::newRow("dictionary definition")
        << Step([](Scene &s) {
               // Adds the word while the disk still has room; only the longer definition has to be
               // refused.
               open_dictionary_on(s, QStringLiteral("قلم"));
               dictionary(s)->edit_button->click();
               s.typed = QString(3000, QChar(0x0645));
               dictionary(s)->definition_edit->setPlainText(s.typed);
           })
        << Step([](Scene &s) { dictionary(s)->save_button->click(); }) << Reading(last_box)
        << QStringLiteral("فشل حفظ التعريف\n") + disk_full_text_arabic()
        << Reading([](Scene &s) { return dictionary(s)->definition_edit->toPlainText(); });
}

void TestStoreFailures::full_disk_keeps_the_text()
{
    QFETCH(Step, prepare);
    QFETCH(Step, act);
    QFETCH(Reading, message);
    QFETCH(QString, expected);
    QFETCH(Reading, kept);

    // Declared before the window, so the disk outlives the store that the window keeps open on it.
    SmallDisk disk(512);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    QTemporaryDir files;
    // The texts come from the fixture's layout and only the data folder is on the small disk, so
    // filling it touches the store and not the corpus.
    MainWindow window(MainWindow::Setup{m_fixture->layout(), disk.path()});
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(window.listing().has_value());

    Scene scene;
    scene.window = &window;
    scene.folder = files.path();
    prepare(scene);
    if (QTest::currentTestFailed())
        return;
    // The disk is filled after the preparation, because opening the window and storing a word both
    // need room.
    disk.fill();
    UserPrompt::shown_texts().clear();
    act(scene);
    // Compared in full, unlike the other two tests, so a technical detail added after the plain
    // message would fail here.
    QCOMPARE(message(scene), expected);
    QCOMPARE(kept(scene), scene.typed);
}

// A store that cannot be written opens for reading: the window says so, and every save is
// refused with that reason while what the reader wrote stays on screen.
void TestStoreFailures::read_only_store_refuses_every_save_data()
{
    QTest::addColumn<Step>("prepare");
    QTest::addColumn<Step>("act");
    QTest::addColumn<Reading>("message");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Reading>("kept");

    const QString reason = store_read_only_text();
    const Reading nothing = [](Scene &) { return QString(); };
    // Sets the same new text for the rows that edit something. The steps run after this function
    // has returned, so they capture it by value; a reference would point at a local that is gone.
    const auto typed = [](Scene &s) { s.typed = QStringLiteral("نص جديد"); };

    QTest::newRow("notes panel: save") << Step([typed](Scene &s) {
        open_verse_detail(s, 3);
        notes_panel(s)->enable_editing();
        typed(s);
        notes_panel(s)->editor->setPlainText(s.typed);
    }) << Step([](Scene &s) {
        UserPrompt::preset_answer(QMessageBox::Yes);
        notes_panel(s)->save_button->click();
    }) << Reading([](Scene &s) { return notes_panel(s)->status_label->text(); })
                                       << QStringLiteral("تعذر حفظ الملاحظة: ")
            + reason << Reading([](Scene &s) { return notes_panel(s)->editor_text(); });
    QTest::newRow("notes manager: save")
        << Step([typed](Scene &s) {
               // open_notes_manager_on_a_note() cannot be used here, as it begins by storing a
               // note. The row relies on the one that the test puts in the folder beforehand.
               s.window->show_notes_manager();
               NotesManagerDialog *d = notes_manager(s);
               d->notes_list->setCurrentRow(0);
               QVERIFY(d->current_note.has_value());
               d->edit_checkbox->setChecked(true);
               typed(s);
               d->note_content->setPlainText(s.typed);
           })
        << Step([](Scene &s) { notes_manager(s)->save_button->click(); }) << Reading(last_box)
        << QStringLiteral("تعذر حفظ التسجيل\n") + reason
        << Reading([](Scene &s) { return notes_manager(s)->note_text(); });
    QTest::newRow("course manager: save") << Step([typed](Scene &s) {
        s.window->show_course_manager();
        typed(s);
        s.window->user_data_commands()->course_manager()->title_edit->setText(s.typed);
    }) << Step([](Scene &s) {
        s.window->user_data_commands()->course_manager()->save_button->click();
    }) << Reading([](Scene &s) {
        return s.window->user_data_commands()->course_manager()->status_bar->currentMessage();
    }) << QStringLiteral("Database error: ") + reason
                                          << Reading([](Scene &s) {
                                                 return s.window->user_data_commands()
                                                     ->course_manager()
                                                     ->title_edit->text();
                                             });
    QTest::newRow("dictionary: edit")
        << Step([typed](Scene &s) {
               // Looks for the word stored while the folder was being prepared, since
               // open_dictionary_on() would try to add it.
               show_dictionary_on(s, QStringLiteral("قلم"));
               dictionary(s)->edit_button->click();
               typed(s);
               dictionary(s)->definition_edit->setPlainText(s.typed);
           })
        << Step([](Scene &s) { dictionary(s)->save_button->click(); }) << Reading(last_box)
        << QStringLiteral("فشل حفظ التعريف\n") + reason
        << Reading([](Scene &s) { return dictionary(s)->definition_edit->toPlainText(); });
    QTest::newRow("dictionary: delete")
        << Step([](Scene &s) { show_dictionary_on(s, QStringLiteral("قلم")); })
        << Step([](Scene &s) {
               UserPrompt::preset_answer(QMessageBox::Yes);
               dictionary(s)->delete_button->click();
           })
        << Reading(last_box) << QStringLiteral("فشل حذف الكلمة\n") + reason << nothing;
    // Unlike the locked case, this row expects the reason after the bookmark message as well.
    QTest::newRow("bookmark") << Step([](Scene &s) { select_verse(s, 4); })
                              << Step([](Scene &s) { s.window->bookmark_current_ayah(); })
                              << Reading(status_line_text)
                              << QStringLiteral("تعذر حفظ الآية في المرجعية: ") + reason << nothing;
    QTest::newRow("pin") << Step([](Scene &s) { select_verse(s, 4); })
                         << Step([](Scene &s) { s.window->pin_current_verse(); })
                         << Reading(status_line_text)
                         << QStringLiteral("تعذر تثبيت الآية: ") + reason << nothing;
    // The export of a read-only store works, and its archive is what is imported.
    QTest::newRow("data transfer: import")
        << Step([](Scene &s) { export_and_open_transfer(s, TransferKind::All); })
        << Step([](Scene &s) { import_in_transfer(s, TransferKind::All); })
        << Reading(last_log_line) << QStringLiteral("Import failed: ") + reason << nothing;
}

// Opens the window on a folder prepared beforehand and then closed to writing, and checks the
// notice before trying the command. The command runs once only, because the store stays read-only
// to the end of the test.
void TestStoreFailures::read_only_store_refuses_every_save()
{
    QFETCH(Step, prepare);
    QFETCH(Step, act);
    QFETCH(Reading, message);
    QFETCH(QString, expected);
    QFETCH(Reading, kept);

    ReadOnlyFolder folder([](const QString &path) {
        // The database is local to this function, so its connection is closed when the function
        // returns and does not stay open beside the window's own.
        DbManager db(path);
        // The note and the word are what the notes manager and dictionary rows look for; changing
        // them here means changing those rows too.
        db.add_note(1, 3, QStringLiteral("ملاحظة قديمة"));
        db.add_word(QStringLiteral("قلم"), QStringLiteral("تعريف"));
        // The seeded verses are not in the fixture's text.
        for (const PinnedVerseRecord &pinned : db.get_active_pinned_verses())
            db.remove_pinned_verse(pinned.surah, pinned.ayah);
    });
    if (!folder.ready())
        QSKIP(qPrintable(folder.why()));
    QTemporaryDir files;
    MainWindow window(MainWindow::Setup{m_fixture->layout(), folder.path()});
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(window.listing().has_value());
    // Checked before any command, so that a refusal later on can be put down to the store being
    // read-only.
    QVERIFY(window.store().read_only());
    const auto *notice = window.findChild<QLabel *>(QStringLiteral("read_only_label"));
    // isVisible() is true only when the parents are shown too, so this needs the window on screen.
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("Read-only: nothing can be saved"));

    Scene scene;
    scene.window = &window;
    scene.folder = files.path();
    prepare(scene);
    if (QTest::currentTestFailed())
        return;
    UserPrompt::shown_texts().clear();
    act(scene);
    QVERIFY2(message(scene).startsWith(expected), qPrintable(message(scene)));
    // Rows that type nothing compare two empty strings here; for the others the text must be
    // exactly what was set before the save.
    QCOMPARE(kept(scene), scene.typed);
    // What the store holds is still read.
    QCOMPARE(window.store().get_notes(1, 3).size(), 1);
}

QTEST_MAIN(TestStoreFailures)
#include "test_store_failures.moc"
