// The main window's commands on courses: Ctrl+T, Ctrl+Y and Ctrl+Shift+T, with the course picker
// and the course manager answered by the test.
#include "course_fixture.h"
#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/database/pinned_verses.h"
#include "models/quran_model.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/transfer/data_transfer_dialog.h"
#include "views/translation_commands.h"
#include "views/user_data_commands.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Reduces items to their display texts, in stored order, so that a test can compare a course's
// entries at a glance. An item without a text gives an empty string.
QStringList texts(const QJsonArray &items)
{
    QStringList out;
    for (const QJsonValue &item : items)
        out << item.toObject().value(QStringLiteral("text")).toString();
    return out;
}

} // namespace

// Each test gets its own fixture, window and store from init(). The helpers list rows, select them
// and press the window's keys, and the outcome is read from the message label and from m_db. That
// is a second DbManager on the window's data folder, so it sees only what the window really wrote.
// Pickers are modal and run inside press(), so answer_picker() must be called before the key
// press.
class TestCourseCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_work;
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DbManager> m_db;

    MainWindow &w() { return *m_window; }
    QString message() { return w().result_count_label()->text(); }
    // A pinned verse can be listed twice, as its pinned copy and as an ordinary row, so surah and
    // ayah alone do not identify a row. Returns -1 when there is no such row.
    int row_of(int surah, int ayah, bool pinned = false)
    {
        const VerseResults &rows = w().model()->results();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).surah == surah && rows.at(i).ayah == ayah
                && rows.at(i).is_pinned == pinned)
                return i;
        }
        return -1;
    }
    // first_pinned applies to the first verse only; the others are looked up as ordinary rows. The
    // QVERIFY inside leaves just this helper, so the calling test runs on after a failure here.
    void select_in_order(const QVector<QPair<int, int>> &verses, bool first_pinned = false)
    {
        w().results_view()->clearSelection();
        bool pinned = first_pinned;
        for (const auto &verse : verses) {
            const int row = row_of(verse.first, verse.second, pinned);
            QVERIFY(row >= 0);
            // Select adds to what is already selected. One call per verse keeps the order in which
            // the caller named them.
            w().results_view()->selectionModel()->select(w().model()->index(row),
                                                         QItemSelectionModel::Select);
            pinned = false;
        }
    }
    // Lists a surah and waits for its last loading message, so that later messages stay.
    void list_surah(int surah)
    {
        // Set up before the listing starts, so a loading that ends quickly is not missed.
        QSignalSpy complete(w().model(), &QuranListModel::loading_complete);
        w().surah_combo()->setCurrentIndex(surah - 1);
        // The combo counts from 0 and surahs from 1, so surah 2 is index 1. The handler is called
        // directly because setting an index that is already current emits no change.
        w().handle_surah_selection(surah - 1);
        QTRY_VERIFY(w().listing() && w().listing()->surah() == surah);
        // Only a list longer than the first batch goes on loading after it is first shown, so only
        // then is there a completion to wait for.
        if (w().model()->results().size() > QuranListModel::kFirstBatch)
            QTRY_VERIFY(complete.count() > 0);
    }
    void search_text(const QString &query)
    {
        // Index 0 is the text search. The tests use index 1 for a method that cannot be added to a
        // course.
        w().search_method_combo()->setCurrentIndex(0);
        w().search_input()->setText(query);
        w().search();
        // Waiting for this very query keeps an earlier listing from being taken for the result.
        QTRY_VERIFY(w().listing() && !w().listing()->is_surah() && w().listing()->query() == query);
    }
    // The window's keys act only while it is the active window (the manager may be in front).
    void press(const char *keys)
    {
        w().activateWindow();
        // isActiveWindow() also holds while a child dialog is the active window.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&w()));
        QTest::keySequence(&w(), QKeySequence(QString::fromLatin1(keys)));
    }

private slots:
    void initTestCase()
    {
        isolate_user_files(m_home.path());
        QVERIFY(QDir::setCurrent(m_work.path()));
    }

    void init()
    {
        // Settings are cleared before the window is built, so that nothing a former test left
        // behind shapes its start.
        clear_settings();
        UserPrompt::set_test_mode(true);
        m_fixture = std::make_unique<UiFixture>();
        // With 1:1 pinned, listings carry one extra row. Row counts in the tests include it unless
        // the pins are taken away.
        m_fixture->set_pinned({{1, 1}});
        m_window = std::make_unique<MainWindow>(m_fixture->setup());
        w().resize(1000, 700);
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        // The window makes a first listing of its own after it is shown. Waiting for it keeps it
        // from arriving in the middle of a test.
        QTRY_VERIFY(w().listing().has_value());
        m_db = std::make_unique<DbManager>(m_fixture->data_folder());
    }

    void cleanup()
    {
        // The window and the second store go before the fixture, because both work on the
        // fixture's data folder.
        m_window.reset();
        m_db.reset();
        m_fixture.reset();
    }

    void ctrl_t_cuts_selected_verses_into_runs()
    {
        // The course starts with an entry of its own, to show that new entries are appended after
        // it and do not replace it.
        const qint64 id
            = m_db->save_course({}, QStringLiteral("Lesson"), {search_item(QStringLiteral("x"))});
        list_surah(2);
        // Surah 2 first, then the pinned copy of 1:1.
        select_in_order({{2, 5}, {2, 6}, {2, 7}, {2, 9}});
        // With surah 2 listed, 1:1 is there only as the pinned copy. It is selected last, and its
        // entry comes last too.
        w().results_view()->selectionModel()->select(w().model()->index(row_of(1, 1, true)),
                                                     QItemSelectionModel::Select);
        bool shown = false;
        answer_picker(
            [](CourseSelectionDialog &p) { return pick_title(p, QStringLiteral("Lesson")); },
            &shown);
        press("Ctrl+T");
        QVERIFY(shown);
        // Verses 5, 6 and 7 form one run, 9 stands alone after the gap, and 1:1 is in another
        // surah: five verses, three entries.
        QCOMPARE(message(), QStringLiteral("Added 3 entries to course: Lesson"));
        const QJsonArray items = m_db->get_course(id).items; // a fresh store sees it
        QCOMPARE(
            texts(items),
            (QStringList{QStringLiteral("Search: x"), QStringLiteral("Surah 2: Ayah 5-7"),
                         QStringLiteral("Surah 2: Ayah 9"), QStringLiteral("Surah 1: Ayah 1")}));
        // The stored item holds surah, first and last verse, so 5 to 7 is {2, 5, 7}.
        QCOMPARE(items.at(1), QJsonValue(verse_range_item({2, 5, 7})));
    }

    void ctrl_t_refusals_and_cancel()
    {
        m_db->save_course({}, QStringLiteral("Lesson"), {});
        list_surah(2);
        w().results_view()->clearSelection();
        // No picker answer is prepared, because the command must refuse before it opens one.
        press("Ctrl+T");
        QCOMPARE(message(), QStringLiteral("No verses selected"));

        select_in_order({{2, 3}});
        // The returned pointer clears when the poll is deleted. Waiting for that below keeps this
        // cancelling answer from meeting the next picker.
        const QPointer<QTimer> poll = answer_picker([](CourseSelectionDialog &) { return false; });
        press("Ctrl+T");
        QTRY_VERIFY(!poll);
        QVERIFY(m_db->get_all_courses().first().items.isEmpty());

        // A verse and its pinned copy give two entries.
        list_surah(1);
        // The first 1:1 is the pinned copy and the second the ordinary row.
        select_in_order({{1, 1}, {1, 1}}, true);
        answer_picker(
            [](CourseSelectionDialog &p) { return pick_title(p, QStringLiteral("Lesson")); });
        press("Ctrl+T");
        QCOMPARE(
            texts(m_db->get_all_courses().first().items),
            (QStringList{QStringLiteral("Surah 1: Ayah 1"), QStringLiteral("Surah 1: Ayah 1")}));
    }

    void ctrl_y_adds_a_search_once()
    {
        const qint64 id = m_db->save_course({}, QStringLiteral("Lesson"), {});
        // The method is checked before anything else here: no picker answer is prepared, and the
        // message names the method.
        w().search_method_combo()->setCurrentIndex(1);
        press("Ctrl+Y");
        QCOMPARE(message(), QStringLiteral("Only text searches can be added to courses"));

        search_text(QStringLiteral("زيتون"));
        QCOMPARE(w().model()->rowCount(), 1); // the pinned row counts
        // The field is changed after the search, so there is still a row listed but no query.
        // Spaces alone count as none.
        w().search_input()->setText(QStringLiteral("   "));
        press("Ctrl+Y");
        QCOMPARE(message(), QStringLiteral("No search query to add"));

        search_text(QStringLiteral("الله"));
        // The spaces around the word must be dropped. The stored item below holds the bare word,
        // which also lets the second attempt be recognised as a duplicate.
        w().search_input()->setText(QStringLiteral("  الله "));
        answer_picker(
            [](CourseSelectionDialog &p) { return pick_title(p, QStringLiteral("Lesson")); });
        press("Ctrl+Y");
        QCOMPARE(message(), QStringLiteral("Added search to course: Lesson"));
        const QJsonArray once = m_db->get_course(id).items;
        QCOMPARE(once, (QJsonArray{search_item(QStringLiteral("الله"))}));
        // Kept to show that the refused duplicate leaves the course unwritten: neither its items
        // nor its modified stamp may change.
        const QString modified = m_db->get_course(id).modified;

        answer_picker(
            [](CourseSelectionDialog &p) { return pick_title(p, QStringLiteral("Lesson")); });
        press("Ctrl+Y");
        QCOMPARE(message(), QStringLiteral("This search already exists in the course"));
        QVERIFY(!w().result_count_label()->styleSheet().contains(QStringLiteral("#4CAF50")));
        QCOMPARE(m_db->get_course(id).items, once);
        QCOMPARE(m_db->get_course(id).modified, modified);
    }

    void ctrl_y_without_rows()
    {
        // The window has already read the pins, so the changed set must be reloaded. Without the
        // pinned row the search has no rows at all, and that is refused before any picker opens.
        m_fixture->set_pinned({});
        w().pinned_verses()->reload();
        search_text(QStringLiteral("زيتون"));
        QCOMPARE(w().model()->rowCount(), 0);
        press("Ctrl+Y");
        QCOMPARE(message(), QStringLiteral("No search results to add to course"));
    }

    void course_manager_on_first_use_and_after_adding()
    {
        const qint64 a = m_db->save_course({}, QStringLiteral("A"), {});
        m_db->save_course({}, QStringLiteral("B"), {});
        // The manager is created on first use. The child search makes sure that there is no hidden
        // one either.
        QVERIFY(!w().user_data_commands()->course_manager());
        QVERIFY(!w().findChild<CourseManagerDialog *>());
        press("Ctrl+Shift+T");
        CourseManagerDialog *manager = w().user_data_commands()->course_manager();
        QVERIFY(manager);
        QVERIFY(manager->isVisible());
        QCOMPARE(manager->parentWidget(), &w());
        // Of the two courses the manager opens on B, the one saved last.
        QCOMPARE(manager->course_combo->currentText(), QStringLiteral("B"));
        manager->hide();
        press("Ctrl+Shift+T");
        // Hiding does not destroy the manager. The same object comes back, so the pointer stays
        // usable below.
        QCOMPARE(w().user_data_commands()->course_manager(), manager);
        QVERIFY(manager->isVisible());

        // Adding to A makes the manager show A with the new entry.
        list_surah(3);
        select_in_order({{3, 2}});
        // A is picked while the manager is on B, so showing A proves that it switched.
        answer_picker([](CourseSelectionDialog &p) { return pick_title(p, QStringLiteral("A")); });
        press("Ctrl+T");
        QCOMPARE(manager->current_course->id, a);
        QCOMPARE(manager->model->rowCount(), 1);

        // Running its entry lists the range in the main window.
        manager->activate_entry(manager->model->index(0));
        QTRY_VERIFY(w().listing() && w().listing()->method() == SearchMethod::SurahRange);
        // The range is written as surah, first and last verse, so the single verse 3:2 becomes "3
        // 2 2".
        QCOMPARE(w().search_input()->text(), QStringLiteral("3 2 2"));
        QTRY_COMPARE(w().model()->rowCount(), 2); // the pinned row and 3:2
    }

    void course_preview_follows_the_shown_translation()
    {
        const QString folder = m_fixture->root() + QStringLiteral("/resources/translations/");
        QVERIFY(QDir().mkpath(folder));
        // Both translation files are written after init() has built the window, and must still be
        // found when the translation is switched on below.
        UiFixture::write(folder + QStringLiteral("catalogue.txt"),
                         QStringLiteral("en|English|T|S|L|ltr\n"));
        // Lines are surah, ayah and text. The neighbours 2:1 and 2:2 are there so that a preview
        // reading outside the entry's 3 to 4 would show.
        UiFixture::write(
            folder + QStringLiteral("en.txt"),
            QStringLiteral("1|1|Praise 1\n2|1|Cow 1\n2|2|Cow 2\n2|3|Cow 3\n2|4|Cow 4\n"));
        m_db->save_course({}, QStringLiteral("A"), {verse_range_item({2, 3, 4})});
        press("Ctrl+Shift+T");
        CourseManagerDialog *manager = w().user_data_commands()->course_manager();
        QVERIFY(manager);
        manager->course_list->setCurrentIndex(manager->model->index(0));
        const QString arabic
            = QStringLiteral("آية 3 فيها الله (البقرة 3)\nآية 4 من البقرة (البقرة 4)");
        QCOMPARE(manager->preview->toPlainText(), arabic);

        w().translation_commands()->show_translation(QStringLiteral("en"));
        // The entry is not selected again: the open preview must refresh itself and put each
        // verse's translation on the line below the verse.
        QCOMPARE(
            manager->preview->toPlainText(),
            QStringLiteral("آية 3 فيها الله (البقرة 3)\nCow 3\nآية 4 من البقرة (البقرة 4)\nCow 4"));
        // Going back must refresh the preview as well and leave no translated line behind.
        w().translation_commands()->show_translation(QString());
        QCOMPARE(manager->preview->toPlainText(), arabic);
    }

    void unsaved_changes_question()
    {
        const qint64 id = m_db->save_course({}, QStringLiteral("A"), {});
        press("Ctrl+Shift+T");
        CourseManagerDialog *manager = w().user_data_commands()->course_manager();
        // The new note exists only in the manager so far; the stored course stays empty until
        // something saves it.
        manager->add_note();
        QVERIFY(manager->unsaved_changes);

        // Cancel ends the command before anything else.
        list_surah(2);
        select_in_order({{2, 1}});
        UserPrompt::preset_answer(QMessageBox::Cancel);
        // This answer would accept a picker, but none may open. The wait below lasts until the
        // poll gives up, after 200 tries 5 ms apart, about a second.
        const QPointer<QTimer> poll = answer_picker([](CourseSelectionDialog &) { return true; });
        press("Ctrl+T");
        QTRY_VERIFY(!poll);
        QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("Unsaved Changes")});
        QCOMPARE(UserPrompt::shown_texts(),
                 QStringList{QStringLiteral(
                     "You have unsaved changes in the course manager. Save changes first?")});
        QVERIFY(m_db->get_course(id).items.isEmpty());

        // Save saves the manager's course even when the command is then refused.
        w().results_view()->clearSelection();
        // Ctrl+T asks about unsaved changes before it looks at the selection. The note is
        // therefore stored, one item, although the command then finds nothing to add.
        UserPrompt::preset_answer(QMessageBox::Save);
        press("Ctrl+T");
        QCOMPARE(message(), QStringLiteral("No verses selected"));
        QCOMPARE(m_db->get_course(id).items.size(), 1);
        QVERIFY(!manager->unsaved_changes);

        // Ctrl+Y checks its refusals before asking.
        manager->add_note();
        w().search_method_combo()->setCurrentIndex(1);
        press("Ctrl+Y");
        // The list of shown questions grows over the test. It still has the two from Ctrl+T, so
        // this key press asked nothing.
        QCOMPARE(UserPrompt::shown().size(), 2);
        QCOMPARE(message(), QStringLiteral("Only text searches can be added to courses"));

        // Discard goes on and the manager then shows the course with the added entry.
        search_text(QStringLiteral("الله"));
        // Discard drops only the second note. The note saved earlier and the new search make the
        // two rows expected below; a third would be the dropped note.
        UserPrompt::preset_answer(QMessageBox::Discard);
        answer_picker([](CourseSelectionDialog &p) { return pick_title(p, QStringLiteral("A")); });
        press("Ctrl+Y");
        QCOMPARE(message(), QStringLiteral("Added search to course: A"));
        QCOMPARE(manager->model->rowCount(), 2);
        QVERIFY(!manager->unsaved_changes);
    }

    // A note of the course is being edited in the manager (and its title changed) when Ctrl+T
    // or Ctrl+Y adds to that course: whatever the answers, nothing the manager saves later
    // overwrites the added entry, and a Cancel adds nothing and keeps the edit on screen.
    void adding_while_a_note_is_edited_data()
    {
        // The two answers travel as int and are turned back into buttons in the test. The stored
        // values are what the course must hold after the command.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("note_answer");
        QTest::addColumn<int>("changes_answer"); // NoButton: not asked
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("stored_note");
        QTest::addColumn<QString>("stored_title");
        QTest::addColumn<bool>("still_editing");

        const QString edited = QStringLiteral("edited");
        const QString old = QStringLiteral("old");
        const QString title = QStringLiteral("X");
        const QString new_title = QStringLiteral("درس الرحمة");
        for (const char *keys : {"Ctrl+T", "Ctrl+Y"}) {
            const QString k = QString::fromLatin1(keys);
            // Saving the note stores the whole course with its new title, so nothing is left for a
            // second question to ask about.
            QTest::addRow("%s save", keys)
                << k << int(QMessageBox::Save) << int(QMessageBox::NoButton) << true << edited
                << new_title << false;
            // Dropping the note's edit leaves the changed title unsaved, which brings the second
            // question. Saving then keeps the old note under the new title.
            QTest::addRow("%s discard, save", keys)
                << k << int(QMessageBox::Discard) << int(QMessageBox::Save) << true << old
                << new_title << false;
            QTest::addRow("%s discard, discard", keys)
                << k << int(QMessageBox::Discard) << int(QMessageBox::Discard) << true << old
                << title << false;
            // The note's edit is already dropped when the second question is cancelled, so editing
            // is over even though nothing is added.
            QTest::addRow("%s discard, cancel", keys)
                << k << int(QMessageBox::Discard) << int(QMessageBox::Cancel) << false << old
                << title << false;
            // A Cancel at the first question stops the command there, with the edit still open and
            // no second question.
            QTest::addRow("%s cancel", keys)
                << k << int(QMessageBox::Cancel) << int(QMessageBox::NoButton) << false << old
                << title << true;
        }
    }

    void adding_while_a_note_is_edited()
    {
        QFETCH(QString, keys);
        QFETCH(int, note_answer);
        QFETCH(int, changes_answer);
        QFETCH(bool, added);
        QFETCH(QString, stored_note);
        QFETCH(QString, stored_title);
        QFETCH(bool, still_editing);

        QJsonObject note = new_note_item(QStringLiteral("t"));
        // toObject() gives a copy, so the changed user_data has to be put back into the note.
        QJsonObject user_data = note.value(QStringLiteral("user_data")).toObject();
        user_data.insert(QStringLiteral("content"), QStringLiteral("old"));
        note.insert(QStringLiteral("user_data"), user_data);
        const qint64 id = m_db->save_course({}, QStringLiteral("X"), {note});
        const bool by_search = keys == QLatin1String("Ctrl+Y");
        if (by_search)
            search_text(QStringLiteral("الله"));
        else
            list_surah(2);

        press("Ctrl+Shift+T");
        CourseManagerDialog *manager = w().user_data_commands()->course_manager();
        manager->course_list->setCurrentIndex(manager->model->index(0));
        // Both kinds of edit are now pending, the note's text and the course's title. They lead to
        // two separate questions.
        manager->start_note_edit();
        QVERIFY(manager->edit_mode);
        manager->preview->setPlainText(QStringLiteral("edited"));
        manager->title_edit->setText(QStringLiteral("درس الرحمة"));

        if (!by_search)
            select_in_order({{2, 10}, {2, 11}, {2, 12}});
        // Answers are used up in the order they are preset: the note's question first, then the
        // one about the course's changes.
        UserPrompt::preset_answer(QMessageBox::StandardButton(note_answer));
        if (changes_answer != QMessageBox::NoButton)
            UserPrompt::preset_answer(QMessageBox::StandardButton(changes_answer));
        // The only course, whatever its title is by then.
        const QPointer<QTimer> poll = answer_picker([](CourseSelectionDialog &p) {
            p.course_list->setCurrentRow(0);
            return true;
        });
        press(keys.toLatin1().constData());
        // Holds both when the picker was answered and, after a Cancel, when the poll gave up
        // without one.
        QTRY_VERIFY(!poll);

        QStringList asked{QStringLiteral("Unsaved Note")};
        if (changes_answer != QMessageBox::NoButton)
            asked << QStringLiteral("Unsaved Changes");
        // Comparing the whole list also fails on a question too many or in the wrong order.
        QCOMPARE(UserPrompt::shown(), asked);

        // Whatever the manager does next (here: save whatever it holds) keeps the entry.
        if (manager->edit_mode)
            manager->save_note();
        else if (added)
            QVERIFY(!manager->unsaved_changes);
        // Read only after the late save above, so that an outdated copy written by the manager
        // would show as a lost entry.
        const CourseRecord course = m_db->get_course(id);
        const QJsonArray items = course.items;
        const QString added_text
            = by_search ? QStringLiteral("Search: الله") : QStringLiteral("Surah 2: Ayah 10-12");
        QCOMPARE(texts(items).contains(added_text), added);
        // The note is always there, so the count is 2 with the added entry and 1 without it. A
        // duplicate would give 3.
        QCOMPARE(items.size(), added ? 2 : 1);
        // After a Cancel the edit was still open and save_note() has just stored it, so "edited"
        // is expected instead of the row's "old".
        const QString expected_note = still_editing ? QStringLiteral("edited") : stored_note;
        QCOMPARE(items.at(0)
                     .toObject()
                     .value(QStringLiteral("user_data"))
                     .toObject()
                     .value(QStringLiteral("content"))
                     .toString(),
                 expected_note);
        if (still_editing)
            stored_title = QStringLiteral("درس الرحمة"); // saved with the note just above
        QCOMPARE(course.title, stored_title);
        if (added)
            QCOMPARE(manager->model->rowCount(), 2);
    }

    // An import only adds courses: the manager lists them and keeps its course and its edits.
    void courses_import_keeps_the_managers_edits()
    {
        QJsonObject note = new_note_item(QStringLiteral("t"));
        const qint64 id = m_db->save_course({}, QStringLiteral("A"), {note});
        press("Ctrl+Shift+T");
        CourseManagerDialog *manager = w().user_data_commands()->course_manager();
        // The title and then the note are changed without saving, so the import meets both kinds
        // of pending edit.
        manager->title_edit->setText(QStringLiteral("A2"));
        manager->course_list->setCurrentIndex(manager->model->index(0));
        manager->start_note_edit();
        manager->preview->setPlainText(QStringLiteral("typed"));

        bool imported = false;
        // show_data_transfer() does not return while its dialog is open, so the work on the dialog
        // is queued first and runs inside the dialog's event loop.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto *transfer = qobject_cast<DataTransferDialog *>(QApplication::activeModalWidget());
            QVERIFY(transfer);
            m_db->save_course({}, QStringLiteral("Imported"), {});
            // The import is acted out: a course is stored through m_db, then the dialog's signal
            // is sent by hand as the notice that courses changed.
            emit transfer->coursesChanged();
            imported = true;
            // Closing the dialog lets show_data_transfer() return. The flag set just before proves
            // that these steps ran to their end.
            transfer->reject();
        });
        w().user_data_commands()->show_data_transfer();
        QVERIFY(imported);

        QVERIFY(manager->course_combo->findText(QStringLiteral("Imported")) >= 0);
        QCOMPARE(manager->current_course->id, id);
        QCOMPARE(manager->title_edit->text(), QStringLiteral("A2"));
        QVERIFY(manager->edit_mode);
        QCOMPARE(manager->preview->toPlainText(), QStringLiteral("typed"));
        // Courses were only added, so the manager has nothing to ask and its edits stay open.
        QVERIFY(UserPrompt::shown().isEmpty());
        // Saving the note stores the pending title with it, which shows that the edits were still
        // usable after the import.
        QVERIFY(manager->save_note());
        QCOMPARE(m_db->get_course(id).title, QStringLiteral("A2"));
    }

    void store_failure_is_a_message()
    {
        const qint64 id = m_db->save_course({}, QStringLiteral("A"), {});
        list_surah(2);
        select_in_order({{2, 1}});
        // Another writer holds the lock: reads go on, the window's write gives up.
        w().db()->set_busy_timeout(100);
        {
            // The lock needs a connection of its own. The block ends the lives of the connection
            // and query objects before removeDatabase(), which complains about a connection still
            // in use.
            QSqlDatabase other
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
            other.setDatabaseName(m_db->db_path());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write, so
            // the window's write meets it for certain.
            QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
            answer_picker(
                [](CourseSelectionDialog &p) { return pick_title(p, QStringLiteral("A")); });
            // This hides the expected warning from the log and also demands it: the test fails if
            // no such message comes.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^Course store error: ")));
            press("Ctrl+T");
            // The lock is released before the store is read again below.
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
        QVERIFY2(message().startsWith(QStringLiteral("Database error: ")), qPrintable(message()));
        // The failed write must leave nothing behind, not even part of the entry.
        QVERIFY(m_db->get_course(id).items.isEmpty());
    }

    void course_deleted_in_the_picker_is_skipped()
    {
        m_db->save_course({}, QStringLiteral("A"), {});
        list_surah(2);
        select_in_order({{2, 1}});
        answer_picker([this](CourseSelectionDialog &p) {
            // The comma runs pick_title() for its effect on the current row, then takes the id of
            // the course now selected.
            const std::optional<qint64> id
                = (pick_title(p, QStringLiteral("A")), p.get_selected_course());
            m_db->delete_course(*id); // gone before the command adds to it
            return true;
        });
        press("Ctrl+T");
        // The picker was accepted with an id that no longer exists. The command must not claim
        // success, and it must not bring the course back either.
        QVERIFY(!message().startsWith(QStringLiteral("Added")));
        QVERIFY(m_db->get_all_courses().isEmpty());
    }
};

// These tests show real widgets, so they need the full QApplication that this main creates.
QTEST_MAIN(TestCourseCommands)
#include "test_course_commands.moc"
