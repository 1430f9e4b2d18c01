// Closing the main window (Ctrl+Q or the window's close button) while dialogs and the notes
// panel hold unsaved work: one question before anything closes, naming all of it.
#include "models/database/db_manager.h"
#include "models/quran_model.h"
#include "ui_fixture.h"
#include "unsaved_holders.h"
#include "views/dialogs/bookmarks/bookmark_dialog.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/go_to/go_to_dialog.h"
#include "views/dialogs/help/compact_help_dialog.h"
#include "views/dialogs/help/help_dialog.h"
#include "views/dialogs/help/help_view_loader.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/dialogs/pinned/pinned_verses_dialog.h"
#include "views/dialogs/statistics/statistics_dialog.h"
#include "views/division_commands.h"
#include "views/search_statistics_commands.h"
#include "views/user_data_commands.h"
#include "views/user_prompt.h"
#include "views/widgets/notes_widget.h"
#include "views/widgets/search_input.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

using namespace unsaved_holders;

// Drives a real main window on a fixture store and checks what closing does to unsaved work. Each
// test puts work into one or more holders, presets the answer to the closing question, closes the
// window or presses Ctrl+Q, and then looks at three places: the prompts recorded by UserPrompt,
// the widgets, and the store through a second DbManager. The answer has to be preset before the
// close, which asks while it runs. The last two tests check the clearing of recovery files at
// start and the wording of the question.
class TestClosing : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }

    void closing_with_unsaved_work_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("store_fails");

        QStringList all;
        for (const Holder &holder : holders())
            all << holder.name;
        // Each holder is tried alone with Cancel and Save All, so a failure names its holder. The
        // rows with all of them check that the holders work together under one question, and add
        // Discard and a store that fails.
        for (const QString &name : qAsConst(all)) {
            QTest::addRow("%s, cancel", qPrintable(name))
                << QStringList{name} << int(QMessageBox::Cancel) << false;
            QTest::addRow("%s, save all", qPrintable(name))
                << QStringList{name} << int(QMessageBox::SaveAll) << false;
        }
        QTest::addRow("all, cancel") << all << int(QMessageBox::Cancel) << false;
        QTest::addRow("all, save all") << all << int(QMessageBox::SaveAll) << false;
        QTest::addRow("all, discard") << all << int(QMessageBox::Discard) << false;
        QTest::addRow("all, save all fails") << all << int(QMessageBox::SaveAll) << true;
    }

    void closing_with_unsaved_work()
    {
        QFETCH(QStringList, names);
        QFETCH(int, answer);
        QFETCH(bool, store_fails);

        clear_settings();
        UserPrompt::set_test_mode(true);
        UiFixture fixture;
        MainWindow w(fixture.setup());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The test's own access to the store, so that what counts as saved is read from the
        // database and not from the state of the window.
        DbManager db(fixture.data_folder());
        const QVector<Holder> work = chosen(names);
        QStringList named;
        // The names are collected in the order of the holders, and the question must list them in
        // that same order, since the whole text is compared.
        for (const Holder &holder : work) {
            holder.make_work(w, db);
            named << holder.named;
        }
        QString expected = named.join(QStringLiteral("; "));
        // The first letter of the joined text is raised, not that of each holder: a later holder
        // keeps its small letter after the semicolon.
        expected[0] = expected.at(0).toUpper();

        const QString journal = db.db_path() + QStringLiteral("-journal");
        // SQLite wants to create its rollback journal under this name. A folder in its place makes
        // saving fail without touching the database. It has to come after make_work, which may
        // need the store, and go before the store is read again.
        if (store_fails)
            QVERIFY(QDir().mkdir(journal));
        UserPrompt::preset_answer(QMessageBox::StandardButton(answer));
        const bool closed = w.close();
        if (store_fails)
            QVERIFY(QDir().rmdir(journal));

        // value(0) gives an empty string when no prompt was shown, so a missing question fails the
        // comparison instead of reading past the list.
        QCOMPARE(UserPrompt::shown().value(0), QStringLiteral("Unsaved Work"));
        QCOMPARE(UserPrompt::shown_texts().value(0),
                 QStringLiteral("Not saved yet: ") + expected
                     + QStringLiteral(".\n\nSave all before quitting?"));
        // Cancel and a failed save both keep the window; Discard and a successful save let it
        // close.
        QCOMPARE(closed, answer != QMessageBox::Cancel && !store_fails);
        QCOMPARE(w.isVisible(), !closed);

        for (const Holder &holder : work) {
            // Compared both ways below: after Save All the work must be in the store, and after
            // Cancel, Discard or a failed save it must not be.
            const bool expect_stored = answer == QMessageBox::SaveAll && !store_fails;
            QVERIFY2(holder.stored(db) == expect_stored, qPrintable(holder.name));
            if (answer == QMessageBox::Cancel)
                QVERIFY2(holder.on_screen(w), qPrintable(holder.name));
        }
        // A failed save ends in the question's title once more. Asking the holders again must then
        // give exactly the first text, so no piece was dropped or half saved on the way.
        if (store_fails) {
            // Every piece of work is still there to be saved again.
            QCOMPARE(UserPrompt::shown().last(), QStringLiteral("Unsaved Work"));
            QVector<UnsavedWork> left;
            for (UnsavedWorkHolder *holder : w.user_data_commands()->unsaved_work_holders()) {
                if (const std::optional<UnsavedWork> item = holder->unsaved_work())
                    left << *item;
            }
            QCOMPARE(::unsaved_work_text(left), expected);
            return;
        }
        if (!closed) {
            QCOMPARE(UserPrompt::shown().size(), 1);
            return;
        }
        // Nothing asks again while the rest of the program closes.
        for (QWidget *dialog : std::initializer_list<QWidget *>{
                 w.user_data_commands()->course_manager(), find<PinnedVersesDialog>(w),
                 find<WordDictionaryDialog>(w), find<NotesManagerDialog>(w)}) {
            // Only the rows whose holder opened a dialog have one; for the others the pointer is
            // null and there is nothing to close.
            if (dialog)
                QVERIFY(dialog->close());
        }
        // Still the one prompt from before: closing the dialogs after the window must not bring up
        // questions of their own.
        QCOMPARE(UserPrompt::shown().size(), 1);
    }

    // Ctrl+Q from any window of the program closes the main window, as from the main window.
    void ctrl_q_quits_from_every_window_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"guide", "shortcut table", "dictionary", "bookmarks",
                                 "notes manager", "course manager", "pinned verses", "statistics"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void ctrl_q_quits_from_every_window()
    {
        QFETCH(QString, window);
        clear_settings();
        UserPrompt::set_test_mode(true);
        UiFixture fixture;
        fixture.set_pinned({});
        // The guide without the browser engine: the offscreen platform cannot run it.
        QTemporaryDir none;
        HelpViewLoader::set_module_file(none.filePath(QStringLiteral("missing.so")));
        // The module file is a static setting that would outlive this test, so the guard puts it
        // back even when a check returns early.
        const auto restore = qScopeGuard([] { HelpViewLoader::set_module_file({}); });
        // Registered for the guide row alone, because Qt Test fails a test when a message it was
        // told to expect does not arrive.
        if (window == u"guide")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Help: ")));
        MainWindow w(fixture.setup());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Waits until the window has its first listing, so that the key press does not fall into
        // the middle of starting up.
        QVERIFY(QTest::qWaitFor([&] { return w.listing().has_value(); }, 5000));

        QWidget *opened = nullptr;
        if (window == u"guide") {
            w.show_help_dialog();
            opened = find<HelpDialog>(w);
        } else if (window == u"shortcut table") {
            w.show_compact_help();
            opened = find<CompactHelpDialog>(w);
        } else if (window == u"dictionary") {
            w.show_word_dictionary();
            opened = find<WordDictionaryDialog>(w);
        } else if (window == u"bookmarks") {
            w.show_bookmarks();
            opened = find<BookmarkDialog>(w);
        } else if (window == u"notes manager") {
            w.show_notes_manager();
            opened = find<NotesManagerDialog>(w);
        } else if (window == u"course manager") {
            w.show_course_manager();
            opened = w.user_data_commands()->course_manager();
        } else if (window == u"pinned verses") {
            w.show_pinned_dialog();
            opened = find<PinnedVersesDialog>(w);
        } else if (window == u"statistics") {
            // The statistics window describes a search, so one has to be run and its counts be
            // there before the command can open it.
            w.search_input()->setText(QStringLiteral("الله"));
            w.search();
            QVERIFY(QTest::qWaitFor([&] { return w.statistics_commands()->listed().has_value(); },
                                    5000));
            w.show_search_statistics();
            opened = w.statistics_commands()->window();
        }
        QVERIFY(opened && opened->isVisible());
        // The shortcut is resolved against the active window. It is activated explicitly and
        // checked, or the key might act through the main window and the row would prove nothing.
        QApplication::setActiveWindow(opened);
        QVERIFY(QTest::qWaitForWindowActive(opened));
        QCOMPARE(QApplication::activeWindow(), opened);
        // Sent to the widget with the focus, as a real key press would be; a window without one
        // gets the key itself.
        QTest::keyClick(opened->focusWidget() ? opened->focusWidget() : opened, Qt::Key_Q,
                        Qt::ControlModifier);
        QVERIFY(!w.isVisible());
        QVERIFY(UserPrompt::shown().isEmpty());
    }

    void ctrl_q_from_a_window_asks_the_one_question()
    {
        clear_settings();
        UserPrompt::set_test_mode(true);
        UiFixture fixture;
        fixture.set_pinned({});
        MainWindow w(fixture.setup());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DbManager db(fixture.data_folder());
        const Holder dictionary = chosen({QStringLiteral("dictionary")}).value(0);
        dictionary.make_work(w, db);
        auto *dialog = find<WordDictionaryDialog>(w);
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(QApplication::activeWindow(), dialog);
        UserPrompt::preset_answer(QMessageBox::Cancel);
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Q,
                        Qt::ControlModifier);
        // The whole list is compared, so a second question, from the dictionary itself for
        // instance, would fail here too.
        QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("Unsaved Work")});
        QVERIFY(w.isVisible());
        QVERIFY(dictionary.on_screen(w));
        QVERIFY(!dictionary.stored(db));
    }

    // Ctrl+Q in a modal dialog, which the window's shortcut cannot reach: the dialog closes as
    // its own close would, and so does any modal dialog under it; then the window closes.
    void ctrl_q_in_a_modal_dialog_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("pressed_in");
        // The dialogs are given by class name, the outermost first. The test opens and recognises
        // them in this order and presses the key in the last.
        const auto row = [](const char *command, QStringList dialogs) {
            QTest::newRow(command) << QString::fromLatin1(command) << dialogs;
        };
        row("go to", {QStringLiteral("GoToDialog")});
        row("data transfer", {QStringLiteral("DataTransferDialog")});
        row("automatic backups", {QStringLiteral("BackupRestoreDialog")});
        row("course picker of the course manager", {QStringLiteral("CourseSelectionDialog")});
        row("course picker of add to course", {QStringLiteral("CourseSelectionDialog")});
        row("text prompt", {QStringLiteral("QInputDialog")});
        row("text prompt over the data transfer",
            {QStringLiteral("DataTransferDialog"), QStringLiteral("QInputDialog")});
    }

    void ctrl_q_in_a_modal_dialog()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, pressed_in);
        // Declared before the window so that it is destroyed after it: the window works on the
        // fixture's files until its end.
        const std::unique_ptr<UiFixture> fixture = fresh_window_fixture();
        const std::unique_ptr<MainWindow> window = open_fixture_window(*fixture);
        QVERIFY(window);
        MainWindow &w = *window;
        // The prompts are real ones here: nothing asks once the dialogs are closed.
        UserPrompt::set_test_mode(false);
        const auto back = qScopeGuard([] { UserPrompt::set_test_mode(true); });

        // Each dialog of the row in turn, once it is up; Ctrl+Q in the last one.
        QStringList seen;
        // Some of the commands below do not return until their dialog is closed, so the test
        // cannot press the key after the call. A timer still fires inside the event loop of such a
        // dialog and does it from there.
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            const QString name
                = modal ? QString::fromLatin1(modal->metaObject()->className()) : QString();
            // Most ticks end here: no modal dialog is up yet, or the one on top has been dealt
            // with on an earlier tick.
            if (!modal || !modal->isVisible() || seen.contains(name))
                return;
            seen << name;
            if (seen.size() < pressed_in.size()) {
                // The prompt blocks until it is closed, and Qt does not fire a timer again while
                // its handler is still running. Opened directly from this handler it would stop
                // the watch for good; started by a separate shot, it leaves the watch free to find
                // the prompt.
                QTimer::singleShot(0, modal, [modal] {
                    UserPrompt::get_text(modal, QStringLiteral("t"), QStringLiteral("l"));
                });
                return;
            }
            // Stopped before the key is sent, since closing the dialogs runs events and another
            // tick could press the key a second time.
            watch.stop();
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Q,
                            Qt::ControlModifier);
        });
        // Has to run before the command is given, as the command may not return until the key has
        // been pressed.
        watch.start();

        if (command == u"go to") {
            w.open_go_to();
        } else if (command == u"data transfer" || command.endsWith(u"over the data transfer")) {
            // Serves two rows: the one with the prompt on top starts the same way, and the watch
            // opens the prompt once this dialog is seen.
            w.show_data_transfer();
        } else if (command == u"automatic backups") {
            w.show_backup_restore();
        } else if (command == u"course picker of the course manager") {
            w.show_course_manager();
            w.user_data_commands()->course_manager()->open_course();
        } else if (command == u"course picker of add to course") {
            // The course picker needs a verse to add, so the first row is made both current and
            // selected.
            w.results_view()->setCurrentIndex(w.model()->index(0, 0));
            w.results_view()->selectionModel()->select(w.model()->index(0, 0),
                                                       QItemSelectionModel::Select);
            w.add_ayah_to_course();
        } else if (command == u"text prompt") {
            // Ctrl+Q counts as cancelling the prompt: the caller gets no value, not an empty text.
            QCOMPARE(UserPrompt::get_text(&w, QStringLiteral("t"), QStringLiteral("l")),
                     std::optional<QString>());
        }
        // The window closes some time after the dialogs, once their calls have unwound, so the
        // check is repeated until it holds or times out.
        QTRY_VERIFY(!w.isVisible());
        // Equal lists mean that every expected dialog came up, in order, and that the watch met no
        // other before the key was sent.
        QCOMPARE(seen, pressed_in);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // With unsaved work the one question is asked after the dialog closed; Cancel keeps the
    // program and the work.
    void ctrl_q_in_a_modal_dialog_asks_the_one_question()
    {
        const std::unique_ptr<UiFixture> fixture = fresh_window_fixture();
        const std::unique_ptr<MainWindow> window = open_fixture_window(*fixture);
        QVERIFY(window);
        MainWindow &w = *window;
        DbManager db(fixture->data_folder());
        const Holder dictionary = chosen({QStringLiteral("dictionary")}).value(0);
        dictionary.make_work(w, db);
        // Unlike the blocking prompts, this call returns with the dialog open, so the key can be
        // sent from the test itself without a timer.
        w.open_go_to();
        GoToDialog *go_to = w.division_commands()->go_to_dialog();
        QVERIFY(go_to && go_to->isVisible());
        UserPrompt::preset_answer(QMessageBox::Cancel);
        QTest::keyClick(go_to->line(), Qt::Key_Q, Qt::ControlModifier);
        // The question comes after the dialog is gone and not within the key press, hence the
        // polling.
        QTRY_COMPARE(UserPrompt::shown(), QStringList{QStringLiteral("Unsaved Work")});
        // Asked anew from the commands: the pointer taken earlier may belong to a dialog that has
        // since been deleted.
        QVERIFY(!w.division_commands()->go_to_dialog());
        QVERIFY(w.isVisible());
        QVERIFY(dictionary.on_screen(w));
        QVERIFY(!dictionary.stored(db));
    }

    // Recovery files of course notes older than 30 days go when the program starts.
    void old_recovery_files_go_at_start()
    {
        clear_settings();
        UiFixture fixture;
        const QString folder = QDir(fixture.data_folder()).filePath(QStringLiteral("recovery"));
        QVERIFY(QDir().mkpath(folder));
        const QDateTime now = QDateTime::currentDateTime();
        // One age on each side of the 30 days. Both files carry the same date in their text, so
        // the one that stays shows that the file's modification time decides, not its content.
        for (const auto &[name, age_days] :
             {std::pair{"note_1_old.txt", 31}, {"note_1_new.txt", 2}}) {
            QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("# Auto-saved at 2024-01-01 10:00:00\ntext");
            QVERIFY(file.flush()); // or closing would write, and stamp the file anew
            QVERIFY(file.setFileTime(now.addDays(-age_days), QFileDevice::FileModificationTime));
        }
        // Constructing the window is enough for the clearing; it is not shown. The files have to
        // be in place before this line.
        MainWindow w(fixture.setup());
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList{QStringLiteral("note_1_new.txt")});
    }

    // The naming of the closing question, from the parts each holder reports.
    void naming_data()
    {
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<QList<QStringList>>("parts");
        QTest::addColumn<QString>("text");
        QTest::addRow("nothing") << QStringList{} << QList<QStringList>{} << QString();
        QTest::addRow("one part") << QStringList{QStringLiteral("notes panel")}
                                  << QList<QStringList>{{QStringLiteral("note on 2:5")}}
                                  << QStringLiteral("Notes panel: note on 2:5");
        // Commas between the parts and "and" before the last. The dictionary reports no parts and
        // disappears with its name. U+200E, the left-to-right mark, follows the quoted Arabic name
        // so that the colon after it keeps its place in the English line.
        QTest::addRow("three parts, holder without parts left out")
            << QStringList{QStringLiteral("course \"أ\""), QStringLiteral("dictionary")}
            << QList<QStringList>{{QStringLiteral("title"), QStringLiteral("list"),
                                   QStringLiteral("2 notes")},
                                  {}}
            << QStringLiteral("Course \"أ\"\u200E: title, list and 2 notes");
        // The mark is also needed when Arabic ends the text, as punctuation or another holder may
        // be put behind it.
        QTest::addRow("Arabic part") << QStringList{QStringLiteral("dictionary")}
                                     << QList<QStringList>{{QStringLiteral("definition of \"ك\"")}}
                                     << QStringLiteral("Dictionary: definition of \"ك\"\u200E");
        QTest::addRow("two holders")
            << QStringList{QStringLiteral("course \"درس الرحمة\""),
                           QStringLiteral("pinned group \"ب\"")}
            << QList<QStringList>{{QStringLiteral("title"), QStringLiteral("1 note")},
                                  {QStringLiteral("1 removal"), QStringLiteral("2 moves")}}
            << QStringLiteral(
                   "Course \"درس الرحمة\"\u200E: title and 1 note; pinned group \"ب\"\u200E: 1 "
                   "removal "
                   "and 2 moves");
    }

    void naming()
    {
        QFETCH(QStringList, holders);
        QFETCH(QList<QStringList>, parts);
        QFETCH(QString, text);
        QVector<UnsavedWork> work;
        // Pairs the two columns by index, so a row needs one list of parts for each holder, an
        // empty one included.
        for (int i = 0; i < holders.size(); ++i)
            work << UnsavedWork{holders.at(i), parts.at(i)};
        QCOMPARE(::unsaved_work_text(work), text);
    }
};

// Creates a full QApplication, which the widgets here need.
QTEST_MAIN(TestClosing)
#include "test_closing.moc"
