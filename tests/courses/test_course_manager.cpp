// The course manager over a recording stand-in for the main window: loading, switching and
// change detection, entry operations, previews and activation, saving, deleting and printing,
// faults of the store and odd entries.
#include "course_fixture.h"
#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/translations/translation.h"
#include "utils/json_writer.h"
#include "views/dialogs/courses/course_manager_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

namespace {

// Both objects are copies: value() returns a copy of user_data, so changing it alone would leave
// the item as it was. The changed copy has to be inserted again under the same key.
QJsonObject note(const QString &content)
{
    QJsonObject item = new_note_item(QStringLiteral("t"));
    QJsonObject user_data = item.value(QStringLiteral("user_data")).toObject();
    user_data.insert(QStringLiteral("content"), content);
    item.insert(QStringLiteral("user_data"), user_data);
    return item;
}

// Malformed text gives a null document, and its object() is empty. A typing mistake in a literal
// would therefore pass silently as {} instead of failing here.
QJsonObject object(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Reads the course from the store again, so the bytes show what is stored and not what a dialog
// holds in memory.
QByteArray canonical(DbManager &db, qint64 id)
{
    return JsonWriter::canonical(db.get_course(id).items);
}

} // namespace

// Qt Test runs initTestCase once, and init and cleanup around each test slot. Fixture, host and
// dialog are new for every test, while the two temporary directories last for the whole run.
class TestCourseManager : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Also the working directory of the process. The tests share it, so each one that writes a
    // file uses a name of its own.
    QTemporaryDir m_work;
    // The order of these three members matters: the host is built from the fixture, and the dialog
    // is handed the host's database, engine and window. Members are destroyed in reverse order, so
    // the dialog goes first, as it also does in cleanup().
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<CourseManagerDialog> m_dialog;

    DbManager &db() { return m_host->db; }
    // Courses a test wants to find on opening must be stored before this call, because the dialog
    // picks its first course then. The reference stays valid until cleanup() or another open()
    // replaces the dialog.
    CourseManagerDialog &open()
    {
        m_dialog = std::make_unique<CourseManagerDialog>(db(), m_host->engine, m_host->app, *m_host,
                                                         &m_host->window);
        m_dialog->show();
        return *m_dialog;
    }
    // The event goes to the named widget whichever one has the focus. Tests use this to show that
    // a shortcut works from the list, the drop-down and the preview alike.
    void key(QWidget *target, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, Qt::Key(k), modifiers);
    }
    // Makes the row current through the view, the same state a click would leave. Previews, moves,
    // removal and activation in the tests below all start from the current row.
    void select(int row) { m_dialog->course_list->setCurrentIndex(m_dialog->model->index(row)); }

private slots:
    void initTestCase()
    {
        // Has to come before the first init(), which builds a fixture. The directory is temporary
        // and is removed when the test object is destroyed.
        isolate_user_files(m_home.path());
        // A style decides the size of buttons, and button_rows_wrap_below_557 compares exact pixel
        // heights and widths. With the native style of each platform those numbers could differ.
        QApplication::setStyle(QStringLiteral("Fusion"));
        // The recovery folder is relative to the working directory.
        QVERIFY(QDir::setCurrent(m_work.path()));
    }

    // The fixture comes before the host, which takes a reference to it. No dialog is made here, so
    // that a test can fill the store before it calls open().
    void init()
    {
        // Questions are answered from the values the tests preset, as a real modal box would wait
        // for a user. Several tests also count on shown() being empty at their start.
        UserPrompt::set_test_mode(true);
        m_fixture = std::make_unique<UiFixture>();
        m_host = std::make_unique<RecordingHost>(*m_fixture);
    }

    // Qt Test calls this after a failed check too, where the test slot has returned early. A
    // dialog left open by a failure therefore does not reach the next test.
    void cleanup()
    {
        m_dialog.reset();
        m_host.reset();
        m_fixture.reset();
    }

    void opening_without_courses()
    {
        CourseManagerDialog &d = open();
        QCOMPARE(d.windowTitle(), QStringLiteral("دروس القرآن"));
        QCOMPARE(d.size(), QSize(800, 600));
        // The recovery folder lies beside the store, wherever the program was started from.
        QCOMPARE(d.recovery_folder,
                 QDir(m_fixture->data_folder()).filePath(QStringLiteral("recovery")));
        QVERIFY(QFileInfo(d.recovery_folder).isDir());
        // The working directory is m_work, so a folder created by a relative path would turn up
        // here.
        QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("note_recovery"))));
        // A new course is current but not put on screen.
        QVERIFY(d.current_course);
        QCOMPARE(d.current_course->title, QStringLiteral("New Course"));
        // The unsaved course has no row in the drop-down and its title is not in the edit field.
        // This differs from the state after the last course is deleted, where deleting_courses
        // expects one row and the title on screen.
        QCOMPARE(d.course_combo->count(), 0);
        QCOMPARE(d.title_edit->text(), QString());
        QCOMPARE(d.model->rowCount(), 0);
        QVERIFY(!d.prev_button->isEnabled());
        QVERIFY(!d.next_button->isEnabled());

        QTest::keyClicks(d.title_edit, QStringLiteral("Mine"));
        QVERIFY(d.unsaved_changes);
        QCOMPARE(d.windowTitle(), QStringLiteral("Course Manager - Mine *"));
        QTest::mouseClick(d.save_button, Qt::LeftButton);
        // One row, not two: opening the dialog stored nothing for the placeholder, and the first
        // save inserted the course under the typed title.
        QCOMPARE(db().get_all_courses().size(), 1);
        QCOMPARE(db().get_all_courses().first().title, QStringLiteral("Mine"));
        QCOMPARE(d.course_combo->currentText(), QStringLiteral("Mine"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Course Manager - Mine"));
    }

    void opening_and_arrow_navigation()
    {
        // The empty first argument asks for a new course, and the call returns its id. The order
        // of the three saves is the order the arrow keys walk: A is the oldest, C the newest and
        // the one shown on opening.
        const qint64 a = db().save_course({}, QStringLiteral("A"), {});
        // The three numbers are surah, first ayah and last ayah, so this entry covers 2:1 to 2:2.
        // It gives B one row, which tells it apart from the empty A and C.
        const qint64 b = db().save_course({}, QStringLiteral("B"), {verse_range_item({2, 1, 2})});
        const qint64 c = db().save_course({}, QStringLiteral("C"), {});
        CourseManagerDialog &d = open();
        QCOMPARE(d.current_course->id, c);
        QCOMPARE(d.windowTitle(), QStringLiteral("Course Manager - C"));
        QCOMPARE(d.course_combo->count(), 3);
        QCOMPARE(d.course_combo->currentText(), QStringLiteral("C"));
        QVERIFY(d.prev_button->isEnabled());
        QVERIFY(!d.next_button->isEnabled());

        // At the newest course the key does nothing. It does not wrap round to A.
        key(d.course_list, Qt::Key_Right); // no newer course
        QCOMPARE(d.current_course->id, c);
        key(d.course_list, Qt::Key_Left);
        QCOMPARE(d.current_course->id, b);
        QCOMPARE(d.model->rowCount(), 1);
        QVERIFY(d.next_button->isEnabled());
        key(d.course_combo, Qt::Key_Left, Qt::ShiftModifier); // modifiers are not looked at
        QCOMPARE(d.current_course->id, a);
        QVERIFY(!d.prev_button->isEnabled());
        QTest::mouseClick(d.next_button, Qt::LeftButton);
        QCOMPARE(d.current_course->id, b);

        // Modified: the question comes first, Cancel stays.
        QTest::keyClicks(d.title_edit, QStringLiteral("x"));
        // Preset before the key press, because the question is asked and answered inside that
        // call.
        UserPrompt::preset_answer(QMessageBox::Cancel);
        key(d.course_list, Qt::Key_Left);
        QCOMPARE(d.current_course->id, b);
        QCOMPARE(UserPrompt::shown_texts().last(),
                 QStringLiteral("Save changes before switching courses?"));
        UserPrompt::preset_answer(QMessageBox::Save);
        key(d.course_list, Qt::Key_Left);
        QCOMPARE(d.current_course->id, a);
        // The title was "B" and the typed "x" went to its end. The save must finish under B's id
        // before A is loaded, or the changed title would be lost or land on the wrong course.
        QCOMPARE(db().get_course(b).title, QStringLiteral("Bx"));
    }

    void change_detection_and_title()
    {
        db().save_course({}, QStringLiteral("Title"), {});
        CourseManagerDialog &d = open();
        d.title_edit->setText(QStringLiteral("Titl"));
        QVERIFY(d.unsaved_changes);
        QCOMPARE(d.windowTitle(), QStringLiteral("Course Manager - Titl *"));
        QCOMPARE(d.status_bar->currentMessage(), QStringLiteral("Content modified - save needed"));
        d.title_edit->setText(QStringLiteral("Title")); // typing it back keeps the mark
        QVERIFY(d.unsaved_changes);
        QCOMPARE(d.windowTitle(), QStringLiteral("Course Manager - Title *"));

        // Hidden and shown again, the same unsaved state.
        QTest::mouseClick(d.close_button, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        d.show();
        QVERIFY(d.unsaved_changes);
        QCOMPARE(d.windowTitle(), QStringLiteral("Course Manager - Title *"));

        // Refresh drops the changes without a question.
        d.add_note();
        QTest::mouseClick(d.refresh_button, Qt::LeftButton);
        // The list of questions has grown since the start of the test, so this covers the close
        // button above as well as the refresh.
        QVERIFY(UserPrompt::shown().isEmpty());
        QVERIFY(!d.unsaved_changes);
        // The course was stored without entries, so zero rows means the added note is gone and the
        // stored state is back.
        QCOMPARE(d.model->rowCount(), 0);
        QCOMPARE(d.windowTitle(), QStringLiteral("Course Manager - Title"));

        // Escape hides too, without a question.
        key(d.course_list, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }

    void drop_down_switching()
    {
        const qint64 a = db().save_course({}, QStringLiteral("A"), {});
        const qint64 b = db().save_course({}, QStringLiteral("B"), {});
        CourseManagerDialog &d = open();
        QCOMPARE(d.current_course->id, b);
        // B is already the current index, and a combo box sends no change signal when the index
        // stays the same.
        d.course_combo->setCurrentIndex(d.course_combo->findData(b)); // already shown
        QVERIFY(UserPrompt::shown().isEmpty());

        d.add_note();
        UserPrompt::preset_answer(QMessageBox::Cancel);
        d.course_combo->setCurrentIndex(d.course_combo->findData(a));
        // Exactly one question. The drop-down had already moved to A when Cancel was given, so it
        // must be set back to B, and that step back must not count as another switch and ask
        // again.
        QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("Unsaved Changes")});
        QCOMPARE(d.course_combo->currentData().toLongLong(), b);
        QCOMPARE(d.current_course->id, b);
        QCOMPARE(d.model->rowCount(), 1);

        UserPrompt::preset_answer(QMessageBox::Discard);
        d.course_combo->setCurrentIndex(d.course_combo->findData(a));
        QCOMPARE(d.current_course->id, a);
        // Two questions in all, one for the cancelled switch and one for this one.
        QCOMPARE(UserPrompt::shown().size(), 2);
        // Discard must not write the added note to B on the way out.
        QVERIFY(db().get_course(b).items.isEmpty());
        QVERIFY(!d.unsaved_changes);
    }

    void entry_operations()
    {
        const qint64 id
            = db().save_course({}, QStringLiteral("C"),
                               {verse_range_item({2, 1, 1}), search_item(QStringLiteral("x"))});
        CourseManagerDialog &d = open();
        // With row 0 current a new note goes to row 1.
        select(0);
        // The verse entry stays in row 0, the note takes row 1 and the search moves on to row 2,
        // which makes three rows.
        QTest::mouseClick(d.add_note_button, Qt::LeftButton);
        QCOMPARE(d.model->rowCount(), 3);
        QCOMPARE(d.course_list->currentIndex().row(), 1);
        QCOMPARE(d.model->display_text(1), QStringLiteral("New Note"));
        QVERIFY(is_note_entry(d.model->entry(1)));
        QVERIFY(d.unsaved_changes);
        // Reads the course again and drops the note, so the next step starts from the two stored
        // rows.
        QTest::mouseClick(d.refresh_button, Qt::LeftButton);

        // Without a current row it is appended.
        d.course_list->setCurrentIndex({});
        d.add_note();
        QCOMPARE(d.course_list->currentIndex().row(), 2);

        QTest::mouseClick(d.refresh_button, Qt::LeftButton);
        select(0);
        // The first row cannot go up and the last cannot go down. Such a move must leave the order
        // alone and must not set the mark for unsaved changes either.
        QTest::mouseClick(d.move_up_button, Qt::LeftButton);
        select(1);
        QTest::mouseClick(d.move_down_button, Qt::LeftButton);
        QVERIFY(!d.unsaved_changes);
        QCOMPARE(d.model->entries(), db().get_course(id).items);

        key(d.course_list, Qt::Key_Down, Qt::ControlModifier); // from row 1: nothing below
        select(0);
        // The verse entry changes places with the search below it and goes from row 0 to row 1.
        // The current row follows the moved entry, so a repeated key press keeps moving the same
        // one.
        key(d.course_list, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(d.course_list->currentIndex().row(), 1);
        QCOMPARE(d.model->display_text(1), QStringLiteral("Surah 2: Ayah 1"));
        QVERIFY(d.unsaved_changes);
        // Sent to the preview pane, not the list. The verse entry is still current in row 1, so
        // this takes it back to row 0.
        key(d.preview, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(d.model->display_text(0), QStringLiteral("Surah 2: Ayah 1"));

        // Removes the verse entry and leaves the search. The button click that follows makes no
        // new selection, so the remaining row must have become current by itself.
        key(d.course_list, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(d.model->rowCount(), 1);
        QTest::mouseClick(d.remove_button, Qt::LeftButton);
        QCOMPARE(d.model->rowCount(), 0);
        QTest::mouseClick(d.remove_button, Qt::LeftButton); // nothing current: nothing happens
        QCOMPARE(d.model->rowCount(), 0);
    }

    void previews()
    {
        db().save_course({}, QStringLiteral("C"),
                         {verse_range_item({2, 3, 4}), search_item(QStringLiteral("الله")),
                          note(QStringLiteral("سطر\nثان"))});
        CourseManagerDialog &d = open();
        select(0);
        QCOMPARE(d.preview->toPlainText(),
                 QStringLiteral("آية 3 فيها الله (البقرة 3)\nآية 4 من البقرة (البقرة 4)"));
        QVERIFY(!d.edit_note_button->isEnabled());
        select(1);
        // A search entry is run for its preview, and the hits may come from several surahs. Each
        // line ends with the surah name and ayah number, since the entry itself does not say where
        // the verses are.
        QCOMPARE(d.preview->toPlainText(),
                 QStringLiteral("بسم الله الرحمن الرحيم 1 (الفاتحة 1)\n"
                                "بسم الله الرحمن الرحيم 5 (الفاتحة 5)\n"
                                "آية 3 فيها الله (البقرة 3)\n"
                                "آية 10 فيها الله (البقرة 10)"));
        QTest::mouseClick(d.preview_check, Qt::LeftButton);
        // isHidden() reports the state of the pane itself, while isVisible() would also depend on
        // the windows around it.
        QVERIFY(d.preview->isHidden());
        select(2); // a note shows the pane whatever the check box says
        QVERIFY(!d.preview->isHidden());
        QCOMPARE(d.preview->toPlainText(), QStringLiteral("سطر\nثان"));
        QVERIFY(d.preview->isReadOnly());
        QVERIFY(d.edit_note_button->isEnabled());
        // With a note current, an unchecked box must not hide the pane. The same box takes effect
        // again as soon as row 0, a verse entry, is selected below.
        d.preview_check->setChecked(false);
        QVERIFY(!d.preview->isHidden());
        select(0);
        QVERIFY(d.preview->isHidden());
        d.preview_check->setChecked(true);
        QVERIFY(!d.preview->isHidden());
        // The pane was hidden when row 0 was selected, so its text must be right for the current
        // row at the moment it is shown again, not left over from the note.
        QVERIFY(d.preview->toPlainText().startsWith(QStringLiteral("آية 3")));
        QVERIFY(!d.unsaved_changes); // looking at entries changes nothing
    }

    void translation_lines_in_preview_and_print()
    {
        // "Praise n" for surah 1, "Cow n" for 2:1 to 2:4.
        const QString file = m_work.filePath(QStringLiteral("xx.txt"));
        QString text;
        // arg() replaces every %1 in the string, so ayah 3 gives "1|3|Praise 3": surah, ayah and
        // text.
        for (int ayah = 1; ayah <= 7; ++ayah)
            text += QStringLiteral("1|%1|Praise %1\n").arg(ayah);
        // Stops at 4 on purpose. The search below also finds 2:10, which then has no translation
        // line.
        for (int ayah = 1; ayah <= 4; ++ayah)
            text += QStringLiteral("2|%1|Cow %1\n").arg(ayah);
        UiFixture::write(file, text);
        const auto translation = std::make_shared<const Translation>(
            Translation::load({QStringLiteral("xx"), QStringLiteral("xx"), {}, {}, {}, false}, file,
                              QStringLiteral("xx.txt")));
        // The dialog gets the translation through the host, so it is set here before the dialog is
        // opened.
        m_host->translation = translation;
        db().save_course({}, QStringLiteral("C"),
                         {verse_range_item({2, 3, 4}), search_item(QStringLiteral("الله")),
                          note(QStringLiteral("n (1)"))});
        CourseManagerDialog &d = open();
        select(0);
        QCOMPARE(
            d.preview->toPlainText(),
            QStringLiteral("آية 3 فيها الله (البقرة 3)\nCow 3\nآية 4 من البقرة (البقرة 4)\nCow 4"));
        select(1); // 2:10 is not held
        const QString search_preview
            = QStringLiteral("بسم الله الرحمن الرحيم 1 (الفاتحة 1)\nPraise 1\n"
                             "بسم الله الرحمن الرحيم 5 (الفاتحة 5)\nPraise 5\n"
                             "آية 3 فيها الله (البقرة 3)\nCow 3\n"
                             "آية 10 فيها الله (البقرة 10)");
        QCOMPARE(d.preview->toPlainText(), search_preview);

        // The window hides its translation: the preview is made again without the lines.
        m_host->translation.reset();
        d.refresh_preview();
        QCOMPARE(d.preview->toPlainText(),
                 QStringLiteral("بسم الله الرحمن الرحيم 1 (الفاتحة 1)\n"
                                "بسم الله الرحمن الرحيم 5 (الفاتحة 5)\n"
                                "آية 3 فيها الله (البقرة 3)\n"
                                "آية 10 فيها الله (البقرة 10)"));
        m_host->translation = translation;
        d.refresh_preview();
        QCOMPARE(d.preview->toPlainText(), search_preview);

        // A note being edited keeps what was typed.
        select(2);
        d.start_note_edit();
        QVERIFY(d.edited_row.isValid());
        d.preview->setPlainText(QStringLiteral("typed, not saved"));
        // Making the preview again would overwrite the pane with the stored note, so it has to
        // leave the pane alone while an edit is open.
        d.refresh_preview();
        QCOMPARE(d.preview->toPlainText(), QStringLiteral("typed, not saved"));
        // A pasted NUL is dropped, the text after it kept.
        QApplication::clipboard()->setText(QStringLiteral(" a") + QChar(0) + QStringLiteral("b"));
        // setPlainText() leaves the cursor at the start, so without this the paste would go in
        // front of the typed text.
        d.preview->moveCursor(QTextCursor::End);
        d.preview->paste();
        QCOMPARE(d.preview->toPlainText(), QStringLiteral("typed, not saved ab"));
        // Ends the edit without storing it. The printed note below still has its old content.
        d.cancel_note_edit();

        // The text file: each Arabic line as without a translation, then its line.
        const QString path = m_work.filePath(QStringLiteral("translated.txt"));
        // Stands for the file name a user would enter when the print button asks for one.
        UserPrompt::preset_text(path);
        QTest::mouseClick(d.print_button, Qt::LeftButton);
        QFile out(path);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QString rule(72, QLatin1Char('='));
        // A verse entry prints its verses as one run and all their translations on one line below,
        // each followed by its number in brackets. A search entry prints verse by verse, and 2:10
        // simply has no line under it. The note's "(1)" comes out as " ( 1 ) ", spaced like the
        // verse numbers.
        QCOMPARE(
            QString::fromUtf8(out.readAll()),
            QStringLiteral(
                "درس: C\n"
                "★ ﴿آية 3 فيها الله  ( 3 ) •  آية 4 من البقرة  ( 4 ) •  ﴾  ( البقرة الآيات 3-4 ) \n"
                "Cow 3 (3) Cow 4 (4)\n"
                "\n")
                + rule + QStringLiteral("\nبحث عن : الله\n") + rule
                + QStringLiteral("\n\n"
                                 "بسم الله الرحمن الرحيم 1  ( الفاتحة آية 1 ) \nPraise 1\n\n"
                                 "بسم الله الرحمن الرحيم 5  ( الفاتحة آية 5 ) \nPraise 5\n\n"
                                 "آية 3 فيها الله  ( البقرة آية 3 ) \nCow 3\n\n"
                                 "آية 10 فيها الله  ( البقرة آية 10 ) \n\n"
                                 "\n"
                                 "● n  ( 1 ) "));
    }

    void activation_runs_entries_in_the_main_window()
    {
        db().save_course({}, QStringLiteral("C"),
                         {verse_range_item({2, 255, 255}), verse_range_item({2, 255, 257}),
                          search_item(QStringLiteral("الله")), search_item(QString())});
        CourseManagerDialog &d = open();
        QSignalSpy play(&d, &CourseManagerDialog::play_requested);
        select(0);
        key(d.course_list, Qt::Key_Return);
        // A single search after select and Return: making the row current ran nothing by itself.
        QCOMPARE(m_host->searches,
                 QStringList{QStringLiteral("Surah FirstAyah LastAyah|2 255 255")});
        // The verse was opened in the window, but with automatic play off no playback is asked
        // for.
        QCOMPARE(play.count(), 0);

        d.auto_play_check->setChecked(true);
        key(d.course_list, Qt::Key_Enter);
        select(1);
        // Emitting the view's signal directly needs no pixel position of the row, which a
        // simulated double click would.
        emit d.course_list->doubleClicked(d.model->index(1));
        QCOMPARE(play.count(), 2);
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        QCOMPARE(play.at(0), (QList<QVariant>{2, 255, 255}));
        QCOMPARE(play.at(1), (QList<QVariant>{2, 255, 257}));
        QCOMPARE(m_host->searches.last(), QStringLiteral("Surah FirstAyah LastAyah|2 255 257"));

        select(2);
        key(d.course_list, Qt::Key_Return);
        QCOMPARE(m_host->searches.last(), QStringLiteral("Text|الله"));
        select(3); // an empty query runs nothing
        key(d.course_list, Qt::Key_Return);
        // Four searches: Return and Enter on row 0, the double click on row 1 and Return on row 2.
        // Row 3 added none.
        QCOMPARE(m_host->searches.size(), 4);
        // Still two, although automatic play is on: a search entry has no verse range to play.
        QCOMPARE(play.count(), 2);
    }

    void odd_entries_never_stop_the_dialog()
    {
        // Stored as canonical text by the store, read back as they are.
        const QJsonArray items{
            QStringLiteral("{\"text\": \"Surah 2: Ayah 5\", \"user_data\": {\"type\": \"ayah\","
                           " \"surah\": 2, \"start\": 5, \"end\": 5}}"),
            QStringLiteral("not json at all"),
            17,
            QJsonArray{1, 2},
            object(R"({"user_data": {"type": "video", "url": "x"}})"),
            object(R"({"user_data": {"type": "ayah", "surah": "2", "start": 5}})"),
            object(R"({"user_data": {"type": "ayah", "surah": 2, "start": 9, "end": 3}})"),
            object(R"({"user_data": {"type": "ayah", "surah": 200, "start": 1, "end": 2}})"),
            object(R"({"user_data": {"type": "search", "query": 5}})"),
            object(R"({"type": "note", "user_data": {"type": "note", "content": 12}})"),
            object(R"({"text": "no user data"})"),
            object(R"({"user_data": "wrong"})"),
        };
        const qint64 id = db().save_course({}, QStringLiteral("odd"), items);
        // Taken from the store before the dialog opens, so that whatever form the store gives the
        // items on saving is the same on both sides of the last comparison.
        const QByteArray before = canonical(db(), id);
        CourseManagerDialog &d = open();
        // Each value keeps a row, even a number or an array. Skipping one would shift the rows
        // after it and lose the value on the next save.
        QCOMPARE(d.model->rowCount(), items.size());
        d.auto_play_check->setChecked(true);
        QSignalSpy play(&d, &CourseManagerDialog::play_requested);
        for (int row = 0; row < items.size(); ++row) {
            select(row);
            // grab() paints at once, without waiting for the event loop, so a value the painting
            // cannot handle shows up in this very step.
            d.course_list->grab(); // paints every row
            if (row != 9) // the note would start an edit
                key(d.course_list, Qt::Key_Return);
        }
        QVERIFY(!d.unsaved_changes);
        // The string entry reads as its object; end below start as one verse.
        QCOMPARE(m_host->searches,
                 (QStringList{QStringLiteral("Surah FirstAyah LastAyah|2 5 5"),
                              QStringLiteral("Surah FirstAyah LastAyah|2 9 9"),
                              QStringLiteral("Surah FirstAyah LastAyah|200 1 2")}));
        QCOMPARE(play.count(), 3);
        select(6);
        QCOMPARE(d.preview->toPlainText(), QStringLiteral("آية 9 من البقرة (البقرة 9)"));

        // Saving writes every value back as it was.
        d.title_edit->setText(QStringLiteral("odd2"));
        QVERIFY(d.save_course());
        QCOMPARE(canonical(db(), id), before);
    }

    void unknown_keys_survive()
    {
        // Extra keys are placed at three spots: at the top level of the search entry, inside the
        // note's user_data and at the top level of the note.
        QJsonObject entry = search_item(QStringLiteral("x"));
        entry.insert(QStringLiteral("extra"), QJsonObject{{QStringLiteral("kept"), 1}});
        QJsonObject with_note = note(QStringLiteral("old"));
        QJsonObject user_data = with_note.value(QStringLiteral("user_data")).toObject();
        user_data.insert(QStringLiteral("colour"), QStringLiteral("blue"));
        with_note.insert(QStringLiteral("user_data"), user_data);
        with_note.insert(QStringLiteral("pinned"), true);
        const qint64 id = db().save_course({}, QStringLiteral("C"), {entry, with_note});
        CourseManagerDialog &d = open();
        select(1);
        // Takes the note from row 1 to row 0, which is why the stored order checked below is the
        // reverse of the one saved above.
        d.move_entry(-1);
        d.start_note_edit();
        QVERIFY(d.edit_mode);
        d.preview->setPlainText(QStringLiteral("new"));
        d.save_note();
        // Read straight after save_note(), with no call of save_course() between: saving a note
        // stores the course, including the move made before it.
        const QJsonArray stored = db().get_course(id).items;
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(1).toObject(), entry);
        // Built from the original note with just the content replaced. An edit that made user_data
        // anew would lose "colour" and fail here.
        QJsonObject expected = with_note;
        user_data.insert(QStringLiteral("content"), QStringLiteral("new"));
        expected.insert(QStringLiteral("user_data"), user_data);
        QCOMPARE(stored.at(0).toObject(), expected);
    }

    void save_keys_and_signal()
    {
        const qint64 id = db().save_course({}, QStringLiteral("C"), {});
        CourseManagerDialog &d = open();
        QSignalSpy modified(&d, &CourseManagerDialog::course_modified);
        d.add_note();
        d.title_edit->setText(QStringLiteral("  C2 ")); // stored untrimmed
        // Sent to the preview, so saving by key does not depend on the list having the focus.
        key(d.preview, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(modified.count(), 1);
        QVERIFY(!d.unsaved_changes);
        QCOMPARE(m_host->messages, QStringList{QStringLiteral("Course saved")});
        QCOMPARE(m_host->timeouts, QList<int>{2000});
        const CourseRecord stored = db().get_course(id);
        QCOMPARE(stored.title, QStringLiteral("  C2 "));
        QCOMPARE(stored.items.size(), 1);
        QCOMPARE(d.reference_title, QStringLiteral("  C2 "));
        QCOMPARE(d.course_combo->currentText(), QStringLiteral("  C2 "));
        QTest::mouseClick(d.save_button, Qt::LeftButton); // the button shows nothing in the window
        QCOMPARE(m_host->messages.size(), 1);
        // Nothing had changed since the first save, yet the second one announces the course again.
        QCOMPARE(modified.count(), 2);
    }

    void deleting_courses()
    {
        db().save_course({}, QStringLiteral("Old"), {});
        const qint64 last = db().save_course({}, QStringLiteral("Last"), {});
        CourseManagerDialog &d = open();
        QSignalSpy modified(&d, &CourseManagerDialog::course_modified);
        UserPrompt::preset_answer(QMessageBox::No);
        QTest::mouseClick(d.delete_button, Qt::LeftButton);
        QCOMPARE(UserPrompt::shown_texts().last(),
                 QStringLiteral("Are you sure you want to delete \"Last\"?"));
        // After No the same course stays open and stored.
        QCOMPARE(d.current_course->id, last);

        UserPrompt::preset_answer(QMessageBox::Yes);
        QTest::mouseClick(d.delete_button, Qt::LeftButton);
        // With the newest course gone, the older one that remains is loaded.
        QCOMPARE(d.current_course->title, QStringLiteral("Old"));
        QCOMPARE(d.status_bar->currentMessage(), QStringLiteral("Course deleted"));
        UserPrompt::preset_answer(QMessageBox::Yes);
        QTest::mouseClick(d.delete_button, Qt::LeftButton);
        // The last one gone: a new, empty course on screen.
        QCOMPARE(d.current_course->title, QStringLiteral("New Course"));
        QCOMPARE(d.title_edit->text(), QStringLiteral("New Course"));
        QCOMPARE(d.course_combo->count(), 1);
        QCOMPARE(d.model->rowCount(), 0);
        // One signal for each of the two confirmed deletions, none for the one answered with No.
        QCOMPARE(modified.count(), 2);

        // Deleted since by another program: said so, and the list read again.
        const qint64 gone = db().save_course({}, QStringLiteral("Gone"), {});
        // The course is loaded first and then removed directly in the store, so the dialog still
        // shows a course whose row no longer exists.
        QVERIFY(d.load_course(gone));
        db().delete_course(gone);
        UserPrompt::preset_answer(QMessageBox::Yes);
        QTest::mouseClick(d.delete_button, Qt::LeftButton);
        QCOMPARE(d.status_bar->currentMessage(),
                 QStringLiteral("The course was no longer stored: nothing was deleted"));
        QCOMPARE(d.course_combo->findText(QStringLiteral("Gone")), -1);

        // The same in the picker, which says nothing on success.
        const qint64 gone_too = db().save_course({}, QStringLiteral("Gone too"), {});
        // Built after the course is stored, so its list has the title to pick. The row is deleted
        // behind it only after the pick.
        CourseSelectionDialog picker(db());
        QVERIFY(pick_title(picker, QStringLiteral("Gone too")));
        db().delete_course(gone_too);
        UserPrompt::preset_answer(QMessageBox::Yes);
        picker.delete_course();
        QCOMPARE(
            UserPrompt::shown_texts().last(),
            QStringLiteral("The course 'Gone too' was no longer stored: nothing was deleted."));
        QVERIFY(
            picker.course_list->findItems(QStringLiteral("Gone too"), Qt::MatchExactly).isEmpty());
    }

    void button_rows_wrap_below_557()
    {
        CourseManagerDialog &d = open();
        // At the opening width of 800 each group of buttons fits in one row of 32 pixels. Two rows
        // make 64.
        QCOMPARE(d.entry_buttons->height(), 32);
        QCOMPARE(d.dialog_buttons->height(), 32);
        // One pixel below the limit. Together with 557 further down this fixes the exact width at
        // which both groups wrap.
        d.resize(556, 600);
        // The new layout may arrive only with later events, so this check waits for it. The second
        // group follows from the same resize and is compared directly.
        QTRY_COMPARE(d.entry_buttons->height(), 64);
        QCOMPARE(d.dialog_buttons->height(), 64);
        d.resize(557, 600);
        QTRY_COMPARE(d.entry_buttons->height(), 32);
        QCOMPARE(d.dialog_buttons->height(), 32);
    }

    void course_deleted_elsewhere()
    {
        const qint64 id
            = db().save_course({}, QStringLiteral("Gone"), {verse_range_item({1, 1, 1})});
        CourseManagerDialog &d = open();
        d.add_note();
        db().delete_course(id);
        // Has to be registered before the call that warns. The test also fails if the expected
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("is no longer stored")));
        QVERIFY(!d.save_course()); // an update of a missing row stores nothing
        // The current course is dropped but the entries and the mark stay. With no id left, the
        // next save inserts a new course instead of failing on the missing row again.
        QVERIFY(!d.current_course);
        QVERIFY(d.unsaved_changes);
        QCOMPARE(d.model->rowCount(), 2);
        QVERIFY(d.save_course()); // now as a new course
        QCOMPARE(db().get_all_courses().size(), 1);
        // The stored verse entry and the note added on screen: nothing was lost through the failed
        // save.
        QCOMPARE(db().get_all_courses().first().items.size(), 2);

        // Loading a course that is gone keeps the list and the title.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("is no longer stored")));
        // No course has this id, so the load fails. It clears the current course and leaves the
        // rest of the screen as it was.
        QVERIFY(!d.load_course(id + 100));
        QVERIFY(!d.current_course);
        QCOMPARE(d.model->rowCount(), 2);
        QCOMPARE(d.title_edit->text(), QStringLiteral("Gone"));
    }

    void store_failure_keeps_what_is_on_screen()
    {
        const qint64 id = db().save_course({}, QStringLiteral("C"), {});
        CourseManagerDialog &d = open();
        d.add_note();
        d.title_edit->setText(QStringLiteral("typed"));
        // SQLite keeps its rollback journal in a file of this name beside the database. A
        // directory in its place stops it from opening the journal, so writing fails while the
        // database itself stays untouched.
        const QString journal = db().db_path() + QStringLiteral("-journal");
        QVERIFY(QDir().mkdir(journal));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Course store error: ")));
        QTest::mouseClick(d.save_button, Qt::LeftButton);
        QVERIFY(d.status_bar->currentMessage().startsWith(QStringLiteral("Database error: ")));
        // The id must survive this kind of failure, unlike that of a missing row. The later save
        // then updates the same course and does not create a second one.
        QCOMPARE(d.current_course->id, id);
        QVERIFY(d.unsaved_changes);
        QCOMPARE(d.title_edit->text(), QStringLiteral("typed"));
        QCOMPARE(d.model->rowCount(), 1);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Course store error: ")));
        UserPrompt::preset_answer(QMessageBox::Yes);
        QTest::mouseClick(d.delete_button, Qt::LeftButton);
        // The failed deletion must not clear the screen: the unsaved note is still there.
        QCOMPARE(d.model->rowCount(), 1);
        QVERIFY(QDir().rmdir(journal));
        // With the journal path free again the same dialog can save, without being opened anew or
        // anything typed again.
        QVERIFY(d.save_course());
        QCOMPARE(db().get_course(id).title, QStringLiteral("typed"));
    }

    void open_asks_then_picks()
    {
        const qint64 a = db().save_course({}, QStringLiteral("A"), {});
        db().save_course({}, QStringLiteral("B"), {});
        CourseManagerDialog &d = open();
        d.add_note();
        // answer_picker() gets the address of this variable, so it must outlive the polling.
        bool shown = false;
        UserPrompt::preset_answer(QMessageBox::Cancel);
        const QPointer<QTimer> poll
            = answer_picker([](CourseSelectionDialog &) { return true; }, &shown);
        QTest::mouseClick(d.open_button, Qt::LeftButton);
        // The pointer becomes null when the timer is deleted. Waiting for that keeps the first
        // poll from still running when the second picker opens below.
        QTRY_VERIFY_WITH_TIMEOUT(!poll, 5000);
        // Cancel ended the action before the picker was opened.
        QVERIFY(!shown);
        QCOMPARE(UserPrompt::shown_texts().last(),
                 QStringLiteral("Save changes before opening another course?"));

        UserPrompt::preset_answer(QMessageBox::Discard);
        // Set up before the click, because the picker is opened and answered inside it. That is
        // why shown can be checked right afterwards without waiting.
        answer_picker([](CourseSelectionDialog &p) { return pick_title(p, QStringLiteral("A")); },
                      &shown);
        QTest::mouseClick(d.open_button, Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(d.current_course->id, a);
        QVERIFY(!d.unsaved_changes);
    }

    void print_to_text_file()
    {
        db().save_course({}, QStringLiteral("Stored"), {note(QStringLiteral("n (1)"))});
        CourseManagerDialog &d = open();
        // Not saved, and the expected text below still says "Stored": printing takes the course
        // from the store, not from the edit field.
        d.title_edit->setText(QStringLiteral("Edited but not saved"));
        const QString path = m_work.filePath(QStringLiteral("out.txt"));
        UserPrompt::preset_text(path);
        QTest::mouseClick(d.print_button, Qt::LeftButton);
        QCOMPARE(UserPrompt::shown().last(), QStringLiteral("Save Course Text"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("درس: Stored\n● n  ( 1 ) "));
        QCOMPARE(m_host->messages.last(), QStringLiteral("Course saved to ") + path);
        QCOMPARE(m_host->timeouts.last(), 5000);

        // An empty optional stands for a closed file dialog. The message count stays at one, so
        // the cancelled print reports nothing.
        UserPrompt::preset_text(std::nullopt); // cancelled: nothing written
        QTest::mouseClick(d.print_button, Qt::LeftButton);
        QCOMPARE(m_host->messages.size(), 1);

        // The folder "missing" does not exist, and opening a file for writing does not create
        // folders, so the write fails and the error is shown in the window.
        UserPrompt::preset_text(m_work.filePath(QStringLiteral("missing/out.txt")));
        QTest::mouseClick(d.print_button, Qt::LeftButton);
        QVERIFY(m_host->messages.last().startsWith(QStringLiteral("Error saving file: ")));
        QCOMPARE(m_host->backgrounds.last(), QStringLiteral("red"));
    }
};

// The test class with Q_OBJECT is defined in this source file and not in a header, so the moc
// output has to be included after it.
QTEST_MAIN(TestCourseManager)
#include "test_course_manager.moc"
