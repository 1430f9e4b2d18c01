// Editing a course note in the course manager: the locked controls, the questions, and the
// recovery files.
#include "course_fixture.h"
#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/courses/note_recovery.h"
#include "views/dialogs/courses/course_manager_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

namespace {

// Starts from new_note_item and replaces just the content inside user_data, so whatever else that
// function puts in the item stays in place.
QJsonObject note(const QString &content)
{
    QJsonObject item = new_note_item(QStringLiteral("t"));
    QJsonObject user_data = item.value(QStringLiteral("user_data")).toObject();
    user_data.insert(QStringLiteral("content"), content);
    // The user_data object read above is a copy, so without this insert the item would keep its
    // old content.
    item.insert(QStringLiteral("user_data"), user_data);
    return item;
}

// A missing key or a value of another type gives an empty string at any step, so a comparison with
// an empty string cannot tell an absent content from an empty one.
QString content_of(const QJsonValue &entry)
{
    return entry.toObject()
        .value(QStringLiteral("user_data"))
        .toObject()
        .value(QStringLiteral("content"))
        .toString();
}

// A file that cannot be opened gives an empty string, the same as an empty file. The file is
// opened without the Text flag, so line ends arrive as they are on disk.
QString read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Drives a real course manager dialog and compares three places where a note's text can live: the
// model behind the list, the course store, and the recovery files on disk. Each test starts from a
// fresh host, store and dialog built by init, with questions answered in advance through
// UserPrompt because nobody is there to click. Auto-saves are triggered by calling auto_save_note,
// so no test waits for the timer.
class TestCourseNotes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Lives for the whole run and serves as the current directory. The recovery folders of the
    // tests pile up in it, which is why init gives each a distinct name.
    QTemporaryDir m_work;
    // The host is built from the fixture and the dialog from parts of the host, so they are
    // declared in that order; members are destroyed in reverse.
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<CourseManagerDialog> m_dialog;
    qint64 m_course = 0;
    qint64 m_other = 0;
    QString m_recovery;

    CourseManagerDialog &d() { return *m_dialog; }
    // Reads the folder anew at each call, so a test can call it before and after a step to see
    // files come and go.
    QStringList recovery_files() const
    {
        return QDir(m_recovery).entryList(QDir::Files, QDir::Name);
    }
    // Sets the current row directly, without keyboard or mouse, so it also reaches a list that
    // takes no input. During an edit the dialog is expected to keep its row.
    void select(int row) { d().course_list->setCurrentIndex(d().model->index(row)); }
    void key(QWidget *target, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, Qt::Key(k), modifiers);
    }

private slots:
    // Runs once, before any dialog exists. The style is fixed so that the result does not depend
    // on the desktop, and the current directory moves to the temporary folder so that relative
    // paths resolve there.
    void initTestCase()
    {
        isolate_user_files(m_home.path());
        QApplication::setStyle(QStringLiteral("Fusion"));
        QVERIFY(QDir::setCurrent(m_work.path()));
    }

    // A course of a verse and two notes (rows 1 and 2), and another course.
    void init()
    {
        UserPrompt::set_test_mode(true);
        m_fixture = std::make_unique<UiFixture>();
        m_host = std::make_unique<RecordingHost>(*m_fixture);
        // Saved before "Notes", which makes "Notes" the newest course. The tests select rows of
        // m_course without loading it, so they rely on the dialog opening on that one.
        m_other
            = m_host->db.save_course({}, QStringLiteral("Other"), {verse_range_item({3, 1, 1})});
        m_course
            = m_host->db.save_course({}, QStringLiteral("Notes"),
                                     {verse_range_item({2, 1, 1}), note(QStringLiteral("first")),
                                      note(QStringLiteral("second"))});
        m_dialog = std::make_unique<CourseManagerDialog>(m_host->db, m_host->engine, m_host->app,
                                                         *m_host, &m_host->window);
        // A folder of its own for each test and each row of a table.
        m_recovery
            = m_work.filePath(QStringLiteral("rec_")
                              + QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('_')
                              + QString::fromLatin1(QTest::currentDataTag())
                                    .replace(QLatin1Char(' '), QLatin1Char('_'))
                                    .remove(QLatin1Char('\'')));
        // The folder must exist before the first auto-save. The row "another course's first note"
        // ends its name in "another_courses_first_note"; a test without a table has no tag, so its
        // name just ends in an underscore.
        QVERIFY(QDir().mkpath(m_recovery));
        // Set after construction, since the constructor takes no folder, and before any edit, so
        // that recovery files are looked for and written here.
        d().recovery_folder = m_recovery;
        d().show();
    }

    // Takes down the dialog first because it was built on the host's store and engine, then the
    // host, then the fixture that the host was built from.
    void cleanup()
    {
        m_dialog.reset();
        m_host.reset();
        m_fixture.reset();
    }

    // Walks through one edit from F2 to Cancel: which controls are locked, which keys still act,
    // and that Cancel brings back the state from before the edit.
    void editing_locks_the_dialog()
    {
        select(0);
        key(d().course_list, Qt::Key_F2); // not a note: nothing
        QVERIFY(!d().edit_mode);
        select(1);
        key(d().course_list, Qt::Key_F2);
        QVERIFY(d().edit_mode);
        QVERIFY(d().edited_row.isValid());
        QVERIFY(!d().preview->isReadOnly());
        QCOMPARE(d().status_bar->currentMessage(),
                 QStringLiteral("Editing note - Auto-saves to: ") + m_recovery);
        QVERIFY(d().auto_save_timer->isActive());
        // The interval is in milliseconds: 30000 is one auto-save every 30 seconds.
        QCOMPARE(d().auto_save_timer->interval(), 30000);
        // The failure message is the control's object name, which tells which one of the list was
        // left enabled.
        for (QWidget *locked : std::initializer_list<QWidget *>{
                 d().add_note_button, d().remove_button, d().move_up_button, d().move_down_button,
                 d().auto_play_check, d().preview_check, d().course_combo, d().prev_button,
                 d().next_button, d().print_button, d().open_button, d().save_button,
                 d().close_button, d().delete_button, d().refresh_button})
            QVERIFY2(!locked->isEnabled(), qPrintable(locked->objectName()));
        // isHidden reports whether the button itself was hidden, whatever the state of its
        // parents, so these checks do not depend on the window being on screen.
        QVERIFY(d().edit_note_button->isHidden());
        QVERIFY(!d().save_note_button->isHidden());
        QVERIFY(!d().cancel_note_button->isHidden());
        QVERIFY(d().title_edit->isEnabled());

        // The list takes no input; the selection stays on the note.
        key(d().course_list, Qt::Key_Delete);
        key(d().course_list, Qt::Key_Up);
        // Still three rows: Delete did not remove the note that is being edited.
        QCOMPARE(d().model->rowCount(), 3);
        QCOMPARE(d().course_list->currentIndex().row(), 1);
        // This bypasses the keyboard, so it shows that the row is held even against a change made
        // in code. Otherwise the pane's text could end up in another entry.
        select(0);
        QCOMPARE(d().course_list->currentIndex().row(), 1);
        // Escape in the pane and elsewhere neither cancels nor closes.
        key(d().preview, Qt::Key_Escape);
        key(d().title_edit, Qt::Key_Escape);
        QVERIFY(d().isVisible());
        QVERIFY(d().edit_mode);
        // Delete and F2 in the pane edit the text.
        d().preview->moveCursor(QTextCursor::Start);
        // With the cursor at the start, Delete takes the "f" of "first" and leaves "irst"; the
        // list's own Delete action does not run.
        key(d().preview, Qt::Key_Delete);
        QCOMPARE(d().preview->toPlainText(), QStringLiteral("irst"));

        QTest::mouseClick(d().cancel_note_button, Qt::LeftButton);
        QVERIFY(!d().edit_mode);
        QVERIFY(d().save_note_button->isHidden());
        QVERIFY(!d().edit_note_button->isHidden());
        QVERIFY(d().add_note_button->isEnabled());
        QVERIFY(!d().auto_save_timer->isActive());
        QVERIFY(d().preview->isReadOnly());
        QCOMPARE(d().status_bar->currentMessage(), QStringLiteral("Editing canceled"));
    }

    // Typing goes into the model at once, without waiting for a save, so Cancel has to put the old
    // text back in the model as well as in the pane.
    void typing_follows_and_cancel_restores()
    {
        select(2);
        d().activate_entry(d().model->index(2)); // activating a note edits it
        QVERIFY(d().edit_mode);
        d().preview->moveCursor(QTextCursor::End);
        QTest::keyClicks(d().preview, QStringLiteral(" plus a much longer tail of words"));
        const QString typed = QStringLiteral("second plus a much longer tail of words");
        QCOMPARE(content_of(d().model->entry(2)), typed);
        // The label is cut after "tail", 30 characters into the note's text, and gets three dots,
        // while the entry itself keeps all 39 characters.
        QCOMPARE(d().model->display_text(2),
                 QStringLiteral("Note: second plus a much longer tail..."));
        QVERIFY(d().unsaved_changes);
        QVERIFY(d().windowTitle().endsWith(QStringLiteral(" *")));

        d().cancel_note_edit();
        QCOMPARE(d().preview->toPlainText(), QStringLiteral("second"));
        QCOMPARE(content_of(d().model->entry(2)), QStringLiteral("second"));
        QCOMPARE(d().model->display_text(2), QStringLiteral("Note: second"));
        QVERIFY(d().unsaved_changes); // the typing had marked it
        // No auto-save ran during this edit, so there was never a file, and Cancel must not leave
        // one behind.
        QVERIFY(recovery_files().isEmpty());
    }

    void a_new_note_shows_a_placeholder_typing_replaces()
    {
        select(0);
        d().add_note();
        // The new note goes in right after the selected verse, at row 1, and becomes the current
        // row; "first" moves down to row 2.
        QCOMPARE(d().course_list->currentIndex().row(), 1);
        // The placeholder is not part of the text, so it can neither be saved as content nor mix
        // with what is typed.
        QCOMPARE(d().preview->toPlainText(), QString());
        QCOMPARE(d().preview->placeholderText(), QStringLiteral("New note - click to edit"));
        key(d().course_list, Qt::Key_F2);
        QVERIFY(d().edit_mode);
        QTest::keyClicks(d().preview, QStringLiteral("typed"));
        QCOMPARE(content_of(d().model->entry(1)), QStringLiteral("typed"));
        d().cancel_note_edit();
        // Cancel undoes the text but not the adding: row 1 is still the empty note. Had the note
        // been removed, "first" would be back on this row.
        QCOMPARE(content_of(d().model->entry(1)), QString());
        // Another entry shows no placeholder.
        select(0);
        QVERIFY(d().preview->placeholderText().isEmpty());
    }

    void saving_a_note_saves_the_course()
    {
        select(1);
        QTest::mouseClick(d().edit_note_button, Qt::LeftButton);
        // Arabic letters, a line break and brackets must come back from the store unchanged.
        d().preview->setPlainText(QStringLiteral("سطر أول\nsecond (2)"));
        // Creates a recovery file first, so that its absence at the end proves a removal.
        d().auto_save_note();
        QCOMPARE(recovery_files().size(), 1);
        key(d().preview, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!d().edit_mode);
        QVERIFY(!d().unsaved_changes);
        QCOMPARE(d().status_bar->currentMessage(), QStringLiteral("Note saved"));
        // Reads the course back from the store instead of the model, so an edit that merely
        // reached the list would fail here.
        QCOMPARE(content_of(m_host->db.get_course(m_course).items.at(1)),
                 QStringLiteral("سطر أول\nsecond (2)"));
        // The store holds the note now: its recovery file goes.
        QVERIFY(recovery_files().isEmpty());
    }

    void auto_save_writes_the_recovery_file()
    {
        select(2);
        d().start_note_edit();
        d().preview->setPlainText(QStringLiteral("draft\nline"));
        d().auto_save_note(); // one tick of the 30-second timer
        // The name comes from the course id and the note's identity. It is worked out while the
        // text is "draft" and still matches after the text becomes "more", so typing does not
        // scatter one edit over several files.
        const QString name = recovery_file_name(m_course, note_identity(d().model->entry(2)));
        QCOMPARE(recovery_files(), QStringList{name});
        const QString path = QDir(m_recovery).absoluteFilePath(name);
        // The file is one header line with the time of the save, then the note's text with its own
        // line breaks. The pattern accepts any digits because the time differs in each run.
        QVERIFY(QRegularExpression(
                    QStringLiteral(
                        "^# Auto-saved at \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\ndraft\nline$"))
                    .match(read_file(path))
                    .hasMatch());
        QCOMPARE(d().status_bar->currentMessage(), QStringLiteral("Auto-saved to: ") + path);
        // Later ticks of the same edit replace the same file; a discarded edit deletes it.
        d().preview->setPlainText(QStringLiteral("more"));
        d().auto_save_note();
        QCOMPARE(recovery_files(), QStringList{name});
        QVERIFY(read_file(path).endsWith(QStringLiteral("\nmore")));
        d().cancel_note_edit();
        QVERIFY(recovery_files().isEmpty());
        d().auto_save_note(); // no edit: nothing
        QVERIFY(recovery_files().isEmpty());
    }

    // The program ended while the first note of "Notes" was being edited (its auto-save is
    // all that is left of the text). What the next edits find, in that course and in another
    // whose first note sits on the same row.
    void recovery_after_a_lost_edit_data()
    {
        // The first two columns pick the note opened after the restart and the third holds the
        // reply to the question; the last three are what must follow from them.
        QTest::addColumn<bool>("other_course");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("answer"); // NoButton: no question expected
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("file_kept");

        // Row 1 holds a note in both courses, so matching by row alone would offer the lost text
        // to the wrong note.
        QTest::newRow("another course's first note")
            << true << 1 << int(QMessageBox::NoButton) << true << "other note" << true;
        QTest::newRow("another note of the course")
            << false << 2 << int(QMessageBox::NoButton) << true << "second" << true;
        // The file outlives the restore because the text is still not in the store; it goes once
        // the note is saved.
        QTest::newRow("restore") << false << 1 << int(QMessageBox::Yes) << true << "lost words"
                                 << true;
        QTest::newRow("discard") << false << 1 << int(QMessageBox::Discard) << true << "first"
                                 << false;
        // Cancel puts the decision off: no edit starts, the pane keeps the stored text, and the
        // file stays for the next attempt.
        QTest::newRow("cancel") << false << 1 << int(QMessageBox::Cancel) << false << "first"
                                << true;
    }

    void recovery_after_a_lost_edit()
    {
        QFETCH(bool, other_course);
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(bool, editing);
        QFETCH(QString, editor);
        QFETCH(bool, file_kept);

        // Saved straight to the store while the dialog is open on "Notes", so the rows selected
        // next are still those of m_course.
        const qint64 second_course = m_host->db.save_course(
            {}, QStringLiteral("Second"),
            {verse_range_item({3, 1, 1}), note(QStringLiteral("other note"))});
        select(1);
        d().start_note_edit();
        d().preview->setPlainText(QStringLiteral("lost words"));
        d().auto_save_note();
        // Remembers the file's name for the checks below; value(0) gives an empty string when no
        // file was written.
        const QString lost = recovery_files().value(0);
        // The program ends here; the next run builds the dialog anew.
        m_dialog = std::make_unique<CourseManagerDialog>(m_host->db, m_host->engine, m_host->app,
                                                         *m_host, &m_host->window);
        d().recovery_folder = m_recovery;
        d().show();
        // Loads the course explicitly, because "Second" was saved after "Notes" and is now the
        // newest.
        QVERIFY(d().load_course(other_course ? second_course : m_course));

        // An answer is prepared just for the rows that expect a question; the others check that
        // none was shown.
        if (answer != QMessageBox::NoButton)
            UserPrompt::preset_answer(QMessageBox::StandardButton(answer));
        select(row);
        d().start_note_edit();
        if (answer == QMessageBox::NoButton) {
            QVERIFY(UserPrompt::shown().isEmpty());
        } else {
            QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("Recovered Note")});
            QVERIFY(
                UserPrompt::shown_texts().value(0).contains(QStringLiteral("\n\nlost words\n\n")));
        }
        QCOMPARE(d().edit_mode, editing);
        QCOMPARE(d().preview->toPlainText(), editor);
        QCOMPARE(recovery_files().contains(lost), file_kept);

        if (editing) {
            // Auto-saves of this edit go to its own note's file, never over the lost one.
            d().auto_save_note();
            // This reads the file of the first note of "Notes", whichever note is open. Without a
            // question another note is being edited, so the file still says "lost words". After a
            // restore the editor holds those words too. After a discard the auto-save has written
            // a new file with "first".
            QCOMPARE(read_recovery_file(m_recovery, m_course,
                                        note_identity(m_host->db.get_course(m_course).items.at(1)))
                         .value_or(RecoveredNote{})
                         .text,
                     file_kept && answer == QMessageBox::NoButton ? QStringLiteral("lost words")
                                                                  : editor);
        }
        if (answer == QMessageBox::Yes) {
            // Restored text is unsaved until the reader saves it; then the file goes.
            QVERIFY(d().unsaved_changes);
            QCOMPARE(content_of(m_host->db.get_course(m_course).items.at(1)),
                     QStringLiteral("first"));
            QVERIFY(d().save_note());
            QCOMPARE(content_of(m_host->db.get_course(m_course).items.at(1)),
                     QStringLiteral("lost words"));
            QCOMPARE(recovery_files(), QStringList());
        }
    }

    // Goes through the three answers to the question in turn: Cancel keeps the edit and the
    // course, Discard drops the text and moves on, Save stores the text and moves on.
    void loading_another_course_while_editing()
    {
        select(1);
        d().start_note_edit();
        d().preview->setPlainText(QStringLiteral("changed"));
        UserPrompt::preset_answer(QMessageBox::Cancel);
        // A false result means the load was refused; the edit and the current course must then be
        // as before.
        QVERIFY(!d().load_course(m_other));
        QCOMPARE(
            UserPrompt::shown_texts().last(),
            QStringLiteral("You have unsaved changes to a note. Save before switching courses?"));
        QVERIFY(d().edit_mode);
        QCOMPARE(d().current_course->id, m_course);

        UserPrompt::preset_answer(QMessageBox::Discard);
        QVERIFY(d().load_course(m_other));
        QVERIFY(!d().edit_mode);
        QCOMPARE(d().current_course->id, m_other);
        QVERIFY(d().add_note_button->isEnabled());
        QVERIFY(d().save_note_button->isHidden());
        // The discarded text never reached the store, so the course still has its first version.
        QCOMPARE(content_of(m_host->db.get_course(m_course).items.at(1)), QStringLiteral("first"));

        // Save stores the note before the load.
        QVERIFY(d().load_course(m_course));
        select(2);
        d().start_note_edit();
        d().preview->setPlainText(QStringLiteral("kept"));
        UserPrompt::preset_answer(QMessageBox::Save);
        QVERIFY(d().load_course(m_other));
        QCOMPARE(content_of(m_host->db.get_course(m_course).items.at(2)), QStringLiteral("kept"));
    }

    void closing_while_editing()
    {
        select(1);
        d().start_note_edit();
        d().preview->setPlainText(QStringLiteral("typed"));
        UserPrompt::preset_answer(QMessageBox::Cancel);
        d().close();
        // A refused close shows in the window staying visible with the edit still running.
        QVERIFY(d().isVisible());
        QVERIFY(d().edit_mode);
        QCOMPARE(UserPrompt::shown_texts().last(),
                 QStringLiteral("You are currently editing a note. Save changes?"));
        UserPrompt::preset_answer(QMessageBox::Save);
        d().close();
        QVERIFY(!d().isVisible());
        QVERIFY(!d().edit_mode);
        QCOMPARE(content_of(m_host->db.get_course(m_course).items.at(1)), QStringLiteral("typed"));

        // The same dialog object is shown again with row 1 still selected, so the next edit opens
        // the note that was just saved as "typed".
        d().show();
        d().start_note_edit();
        d().preview->setPlainText(QStringLiteral("dropped"));
        UserPrompt::preset_answer(QMessageBox::Discard);
        d().close();
        QVERIFY(!d().isVisible());
        // Discard returns to the last saved text, "typed", and not to the "first" the test began
        // with.
        QCOMPARE(d().preview->toPlainText(), QStringLiteral("typed"));
    }

    void recovery_folder_that_cannot_be_written()
    {
        // A plain file where the folder should be: nothing can be created inside it.
        const QString blocker = m_work.filePath(QStringLiteral("blocked"));
        UiFixture::write(blocker, QStringLiteral("x"));
        d().recovery_folder = blocker + QStringLiteral("/note_recovery");
        select(1);
        d().start_note_edit();
        QVERIFY(d().edit_mode);
        d().preview->setPlainText(QStringLiteral("never lost"));
        // Must be set before the call that logs. It also acts as a check, since Qt Test fails the
        // test when an announced message does not arrive.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^Error saving recovery file: ")));
        d().auto_save_note();
        QVERIFY(
            d().status_bar->currentMessage().startsWith(QStringLiteral("Error saving recovery: ")));
        // A failed auto-save does not end the edit, so the text can still be saved the normal way.
        QVERIFY(d().edit_mode);
        d().save_note(); // the course is saved all the same
        QCOMPARE(content_of(m_host->db.get_course(m_course).items.at(1)),
                 QStringLiteral("never lost"));
        QCOMPARE(d().status_bar->currentMessage(), QStringLiteral("Note saved"));
    }

    // Makes the store refuse one write, then checks that the text survives in the list and in the
    // recovery file, and that a later save succeeds.
    void store_failure_while_saving_a_note()
    {
        select(1);
        d().start_note_edit();
        d().preview->setPlainText(QStringLiteral("important"));
        // SQLite names its rollback journal after the database file plus "-journal". A folder with
        // that name stops the journal from being created, and with it the write.
        const QString journal = m_host->db.db_path() + QStringLiteral("-journal");
        QVERIFY(QDir().mkdir(journal));
        // Leaving the edit reads the store for the arrows, then the save fails: both report.
        for (int i = 0; i < 2; ++i)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^Course store error: ")));
        d().save_note();
        // Removed at once so that the save further down can work.
        QVERIFY(QDir().rmdir(journal));
        QVERIFY(d().status_bar->currentMessage().startsWith(QStringLiteral("Database error: ")));
        // The text stays in the list and the course stays marked for saving.
        QCOMPARE(content_of(d().model->entry(1)), QStringLiteral("important"));
        QVERIFY(d().unsaved_changes);
        // ... and in the note's recovery file, in case the program ends before a save works.
        QCOMPARE(read_recovery_file(m_recovery, m_course, note_identity(d().model->entry(1)))
                     .value_or(RecoveredNote{})
                     .text,
                 QStringLiteral("important"));
        // Nothing is typed again: the course is saved from the list, which kept the text through
        // the failure.
        QVERIFY(d().save_course());
        QCOMPARE(content_of(m_host->db.get_course(m_course).items.at(1)),
                 QStringLiteral("important"));
    }
};

QTEST_MAIN(TestCourseNotes)
#include "test_course_notes.moc"
