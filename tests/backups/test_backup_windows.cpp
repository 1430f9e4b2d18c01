// The windows of the automatic backups: the window a damaged store opens at start, the restore
// dialog with the refreshes after it, and the start's backup made beside the window.
#include "../store/lookalike_stores.h"
#include "../store/store_fixture.h"
#include "../ui/ui_fixture.h"
#include "../ui/unsaved_holders.h"
#include "controllers/backup_worker.h"
#include "models/database/db_error.h"
#include "models/database/store_backups.h"
#include "views/dialogs/backups/backup_restore_dialog.h"
#include "views/dialogs/backups/damaged_store_dialog.h"
#include "views/dialogs/bookmarks/bookmark_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/user_data_commands.h"
#include "views/widgets/status_label.h"
#include "views/window_start.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>

namespace {

// Reduces a file to its SHA-256, so two equal results around an action show that its bytes did not
// change. A file that cannot be opened gives an empty array, which differs from a real hash: even
// an empty file hashes to 32 bytes.
QByteArray file_hash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Overwrites a page deep inside the notes of the store in `folder`: it opens, and fails its check.
void damage_store(const QString &folder)
{
    const QString path = QDir(folder).filePath(DbManager::file_name());
    // The recursion yields i = 1 to 200, and each note holds 300 letters of two bytes, so the
    // notes take at least 120,000 bytes. That carries the file well past the range overwritten
    // below.
    RawDb(path).exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1"
                                    " FROM n WHERE i < 200) INSERT INTO notes (surah, ayah,"
                                    " content) SELECT 2, i, ? FROM n"),
                     {QString(300, QChar(0x0627))});
    QFile file(path);
    // ReadWrite keeps the existing content. WriteOnly alone would truncate the file, and the store
    // would no longer be damaged in just one place.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Bytes 40,960 to 45,055 are replaced. The start of the file, with the SQLite header, stays
    // intact, so opening succeeds and only a deeper check finds the damage.
    file.seek(10 * 4096);
    file.write(QByteArray(4096, '\x5a'));
}

// Runs `act` on the modal dialog of type T once it is shown.
template<typename T>
void when_shown(const std::function<void(T *)> &act, bool *seen)
{
    // The timer fires once an event loop runs, so this must be called before the call that opens
    // the dialog; the dialog's own modal loop then runs the action. `act` is copied into the
    // timer, but `seen` is only a pointer and must outlive it.
    QTimer::singleShot(0, [act, seen] {
        // Retries while events are processed. If the dialog does not come up in time, the macro
        // returns from the lambda and `seen` stays false, which is why the tests check it
        // afterwards.
        QTRY_VERIFY(qobject_cast<T *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        *seen = dialog->isVisible();
        // The action has to close the dialog itself, or the modal call in the test does not
        // return.
        act(dialog);
    });
}

// Opens the store through a separate, short-lived DbManager, so the count comes from the file and
// not from what a window holds.
int note_count(const QString &folder)
{
    return DbManager(folder).get_all_notes().size();
}

} // namespace

// Drives the backup windows against real store files, with a new fixture for each test row. A
// typical test fills a store, makes back-dated backups, damages or changes the store, then lets a
// window or dialog act on it. Modal questions have to be answered in advance, either by answers
// queued in UserPrompt, by a timer armed with when_shown, or by a chooser passed to
// WindowStart::open. The outcome is then read from file hashes, the list of backups and the notes
// left in the store. Qt Test feeds the rows of a slot ending in _data to the slot of the same name
// without the ending.
class TestBackupWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void damaged_store_at_start_data();
    void damaged_store_at_start();
    void other_failures_are_shown_not_offered();
    void restore_dialog_lists_and_restores();
    void restore_needs_the_confirmation();
    void restore_settles_unsaved_work_first_data();
    void restore_settles_unsaved_work_first();
    void restore_dialog_from_the_keyboard();
    void start_makes_a_backup_beside_the_window();
    void failed_start_backup_is_reported();
    void unusable_store_at_start_data();
    void unusable_store_at_start();
    void refused_restore_at_start_asks_again();
    void restore_dialog_refuses_a_lookalike();
    void start_removes_stale_temporary_files();

private:
    // Lives as long as the test object, so the folder handed over in initTestCase exists through
    // all the tests; QTemporaryDir deletes it at the end.
    QTemporaryDir m_home;
};

void TestBackupWindows::initTestCase()
{
    isolate_user_files(m_home.path());
}

void TestBackupWindows::damaged_store_at_start_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("with_backup");
    QTest::addColumn<bool>("window_opens");
    QTest::addColumn<int>("notes_after"); // in the store the window opened
    // -1 marks the rows in which no window opens; the test returns before it would compare a note
    // count.
    QTest::newRow("quit") << "quit" << true << false << -1;
    QTest::newRow("new store") << "new" << true << true << 0;
    // The count tells the sources apart: the newest backup holds 2 notes, the older one 1, a new
    // store 0, and the damaged store 202 after its 200 filler notes.
    QTest::newRow("restore the newest backup") << "restore" << true << true << 2;
    QTest::newRow("quit, no backup to offer") << "quit" << false << false << -1;
    QTest::newRow("Ctrl+Q") << "Ctrl+Q" << true << false << -1;
}

void TestBackupWindows::damaged_store_at_start()
{
    QFETCH(QString, button);
    QFETCH(bool, with_backup);
    QFETCH(bool, window_opens);
    QFETCH(int, notes_after);
    auto fixture = fresh_window_fixture();
    const QString folder = fixture->data_folder();
    StoreBackups backups(folder);
    if (with_backup) {
        DbManager db(folder);
        db.add_note(1, 1, QStringLiteral("الأقدم"));
        // The time is passed in, so backups of different ages can be made without waiting. This
        // one holds one note, and the one made below holds two.
        backups.make_backup(QDateTime::currentDateTime().addDays(-3));
        db.add_note(1, 2, QStringLiteral("الأحدث"));
        backups.make_backup(QDateTime::currentDateTime().addDays(-1));
    }
    // The damage comes after the backups, so they stay good, and after `db` has gone out of scope,
    // so this test no longer has the store open through it.
    damage_store(folder);
    const QByteArray damaged = file_hash(backups.store_path());

    bool seen = false;
    bool restore_offered = false;
    QString message;
    // Armed before WindowStart::open, which does not return until the dialog is answered.
    when_shown<DamagedStoreDialog>(
        [&](DamagedStoreDialog *dialog) {
            restore_offered = dialog->restore_button->isEnabled();
            message = dialog->message_label->text();
            // Nothing has been touched while the window asks.
            QCOMPARE(file_hash(backups.store_path()), damaged);
            if (button == u"Ctrl+Q") {
                // Qt matches a window's shortcuts only while that window is active, so the dialog
                // is activated before the key is sent.
                QApplication::setActiveWindow(dialog);
                QTest::keyClick(dialog, Qt::Key_Q, Qt::ControlModifier);
                return;
            }
            // The names come from the data rows. Whatever is neither "quit" nor "new" falls
            // through to the restore button, so a new row with another name needs its own branch
            // here.
            QPushButton *target = button == u"quit" ? dialog->quit_button
                : button == u"new"                  ? dialog->new_store_button
                                                    : dialog->restore_button;
            target->click();
        },
        &seen);
    // The action armed above runs inside this call. Quitting gives a null window; the other
    // choices give one on a usable store.
    std::unique_ptr<MainWindow> window = WindowStart::open(fixture->setup());

    QVERIFY(seen);
    // Without a backup the dialog still opens, but its restore button must be disabled.
    QCOMPARE(restore_offered, with_backup);
    QVERIFY2(message.contains(QDir::toNativeSeparators(backups.store_path())), qPrintable(message));
    QCOMPARE(bool(window), window_opens);
    const QStringList aside
        = QDir(folder).entryList({QStringLiteral("quran_notes.damaged-*.db")}, QDir::Files);
    // After quitting, the damaged file must still be in its place under its own name, with no copy
    // set aside.
    if (!window_opens) {
        QCOMPARE(file_hash(backups.store_path()), damaged);
        QVERIFY(aside.isEmpty());
        return;
    }
    // The damaged file is kept beside the store, unchanged.
    QCOMPARE(aside.size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^quran_notes\\.damaged-\\d{8}-\\d{6}\\.db$"))
                .match(aside.first())
                .hasMatch());
    QCOMPARE(file_hash(QDir(folder).filePath(aside.first())), damaged);
    QCOMPARE(window->store().get_all_notes().size(), notes_after);
    // The backups are all still there.
    QCOMPARE(backups.backup_files().size(), 2);
}

void TestBackupWindows::other_failures_are_shown_not_offered()
{
    auto fixture = fresh_window_fixture();
    // The data folder is a file: the store cannot be made, and there is nothing to restore.
    MainWindow::Setup setup = fixture->setup();
    setup.data_folder = fixture->root() + QStringLiteral("/not-a-folder");
    UiFixture::write(*setup.data_folder, QStringLiteral("x"));
    // These lists are shared by the whole test program and keep the prompts of earlier tests, so
    // they are emptied before a test compares them exactly.
    UserPrompt::shown().clear();
    UserPrompt::shown_texts().clear();
    bool asked = false;
    // The chooser takes the place of the dialog and only records that it was called. Its answer
    // would create a new store, so a wrong call would show in `asked`.
    const auto window = WindowStart::open(setup, [&](auto &&...) {
        asked = true;
        return DamagedStoreDialog::Choice::NewStore;
    });
    QVERIFY(!window);
    QVERIFY(!asked);
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("Nurvelo cannot start")});
    QVERIFY(UserPrompt::shown_texts().first().contains(QStringLiteral("not-a-folder")));
}

void TestBackupWindows::restore_dialog_lists_and_restores()
{
    auto fixture = fresh_window_fixture();
    const QString folder = fixture->data_folder();
    StoreBackups backups(folder);
    {
        DbManager db(folder);
        db.add_note(1, 3, QStringLiteral("في النسخة"));
        db.add_bookmark(1, 4);
        db.add_word(QStringLiteral("كلمة"), QStringLiteral("معنى"));
    }
    const QString backup = backups.make_backup(QDateTime::currentDateTime().addSecs(-3600));
    MainWindow window(fixture->setup());
    window.show();
    // Changed since the backup: a note more, the bookmark gone.
    window.store().add_note(1, 6, QStringLiteral("بعد النسخة"));
    window.store().delete_bookmark(1, 4);
    // Both windows are open before the restore, so that the refresh after it has something to
    // update; the notes list is checked at the end.
    window.show_notes_manager();
    window.show_bookmarks();
    NotesManagerDialog *notes = window.user_data_commands()->notes_manager();
    QVERIFY(notes);

    QAction *entry = nullptr;
    // Only the first menu of the menu bar is searched, and `entry` stays null if the action is not
    // there.
    for (QAction *action : window.menuBar()->actions().first()->menu()->actions()) {
        if (action->text() == QStringLiteral("Restore from automatic backup…"))
            entry = action;
    }
    QVERIFY(entry);
    QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+U")));

    bool seen = false;
    QStringList first_row;
    bool restored = false;
    // Queued before the dialog opens, because restore_selected asks for confirmation while the
    // test is blocked in the modal loop.
    UserPrompt::preset_answer(QMessageBox::Yes);
    when_shown<BackupRestoreDialog>(
        [&](BackupRestoreDialog *dialog) {
            QCOMPARE(dialog->table->rowCount(), 1);
            for (int column = 0; column < dialog->table->columnCount(); ++column)
                first_row << dialog->table->item(0, column)->text();
            restored = dialog->restore_selected();
            // The replaced store is listed as the newest backup.
            QCOMPARE(dialog->table->rowCount(), 2);
            dialog->close_button->click();
        },
        &seen);
    // Returns only when the action has clicked the close button, so everything it recorded can be
    // checked from here on.
    entry->trigger();

    QVERIFY(seen);
    QVERIFY(restored);
    // The first two cells are skipped. The three ones match the note, the bookmark and the word
    // stored before the backup; the window's later changes must not show, or the notes would count
    // 2 and the bookmarks 0.
    QCOMPARE(first_row.mid(2),
             (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
                          QStringLiteral("1")}));
    QVERIFY(first_row.first().startsWith(
        QDateTime::currentDateTime().addSecs(-3600).toString(QStringLiteral("yyyy-MM-dd HH"))));
    // The live store had two notes, 1:3 and 1:6. One is left after the restore, and the next check
    // shows that it is 1:3.
    QCOMPARE(note_count(folder), 1);
    QCOMPARE(window.store().get_notes(1, 3).size(), 1);
    QCOMPARE(backups.backup_files().size(), 2);
    // The list runs from newest to oldest, so the hour-old backup comes last and the store that
    // was just replaced comes first, with its two notes.
    QCOMPARE(backups.backup_files().last(), backup);
    QCOMPARE(RawDb(backups.backup_files().first())
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM notes"))
                 .toInt(),
             2);
    // The open dialogs show the restored data.
    QCOMPARE(notes->notes_list->count(), 1);
    QCOMPARE(UserPrompt::shown().last(), QStringLiteral("Restore from automatic backup"));
}

void TestBackupWindows::restore_needs_the_confirmation()
{
    auto fixture = fresh_window_fixture();
    const QString folder = fixture->data_folder();
    StoreBackups backups(folder);
    {
        DbManager(folder).add_note(1, 1, QStringLiteral("قديمة"));
    }
    backups.make_backup(QDateTime::currentDateTime().addSecs(-60));
    // The temporary DbManager is gone at the end of the statement, so the hash below is taken when
    // this test has no connection of its own open.
    DbManager(folder).add_note(1, 2, QStringLiteral("جديدة"));
    const QByteArray before = file_hash(backups.store_path());

    BackupRestoreDialog dialog(folder);
    QSignalSpy restored(&dialog, &BackupRestoreDialog::restored);
    UserPrompt::preset_answer(QMessageBox::No);
    // After a No the store is unchanged and not even a backup of it has been made: that step too
    // must wait for the Yes.
    QVERIFY(!dialog.restore_selected());
    QCOMPARE(file_hash(backups.store_path()), before);
    QCOMPARE(backups.backup_files().size(), 1);
    QCOMPARE(restored.count(), 0);

    // A backup that went bad since it was listed is refused with a message; nothing changes.
    QFile bad(backups.backup_files().first());
    // WriteOnly truncates the file, so the backup keeps its name and place in the list but
    // consists of 8,192 letters without an SQLite header.
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(8192, 'q'));
    bad.close();
    UserPrompt::shown().clear();
    UserPrompt::preset_answer(QMessageBox::Yes);
    QVERIFY(!dialog.restore_selected());
    QCOMPARE(UserPrompt::shown().last(), QStringLiteral("Restore from automatic backup"));
    // The question and the refusal carry the same title, so only the text shows that the last
    // prompt was the refusal.
    QVERIFY(UserPrompt::shown_texts().last().contains(QStringLiteral("could not be restored")));
    QCOMPARE(file_hash(backups.store_path()), before);
    QCOMPARE(restored.count(), 0);
    // Read again, the bad file cannot be chosen.
    QVERIFY(!dialog.restore_button->isEnabled());
}

void TestBackupWindows::restore_settles_unsaved_work_first_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("answer");
    QStringList all;
    // Each holder gets a cancel row and a save row of its own, and two rows use all holders
    // together. Three holders would give 3 * 2 + 2 = 8 rows, and a holder added to the list is
    // covered without a change here.
    for (const unsaved_holders::Holder &holder : unsaved_holders::holders()) {
        all << holder.name;
        QTest::addRow("%s, cancel", qPrintable(holder.name))
            << QStringList{holder.name} << int(QMessageBox::Cancel);
        QTest::addRow("%s, save all", qPrintable(holder.name))
            << QStringList{holder.name} << int(QMessageBox::SaveAll);
    }
    QTest::addRow("all, discard") << all << int(QMessageBox::Discard);
    QTest::addRow("all, save all") << all << int(QMessageBox::SaveAll);
}

// A restore first settles the unsaved work of every window as quitting does; then the windows
// read the restored store, and nothing of the old work is written over it afterwards.
void TestBackupWindows::restore_settles_unsaved_work_first()
{
    QFETCH(QStringList, names);
    QFETCH(int, answer);
    auto fixture = fresh_window_fixture();
    // The checks below address prompts by position, so the list must start empty: 0 is the
    // confirmation and 1 the question about unsaved work.
    UserPrompt::shown().clear();
    UserPrompt::shown_texts().clear();
    const QString folder = fixture->data_folder();
    StoreBackups backups(folder);
    DbManager(folder).add_note(1, 3, QStringLiteral("في النسخة"));
    backups.make_backup(QDateTime::currentDateTime().addSecs(-3600));
    // The backup holds only 1:3 and the store now holds 1:3 and 1:6, so a note count of 1 at the
    // end proves that the backup was put back.
    DbManager(folder).add_note(1, 6, QStringLiteral("بعد النسخة"));

    auto window = open_fixture_window(*fixture);
    QVERIFY(window);
    const QVector<unsaved_holders::Holder> work = unsaved_holders::chosen(names);
    QStringList named;
    {
        // A second connection for the holders to prepare their work with; it is closed again
        // before the store is hashed.
        DbManager db(folder);
        for (const unsaved_holders::Holder &holder : work) {
            holder.make_work(*window, db);
            named << holder.named;
        }
    }
    // The prompt lists the work separated by semicolons, with only the first letter of the whole
    // list in upper case: "one draft" and "two forms" become "One draft; two forms".
    QString expected = named.join(QStringLiteral("; "));
    expected[0] = expected.at(0).toUpper();

    // Taken after the work was prepared, so whatever the holders wrote for it belongs to the state
    // that Cancel must leave alone.
    const QByteArray store_before = file_hash(backups.store_path());
    bool seen = false;
    bool restored = false;
    // Answers are used in the order they are queued: Yes confirms the restore, and the next one
    // answers the question about unsaved work.
    UserPrompt::preset_answer(QMessageBox::Yes);
    UserPrompt::preset_answer(QMessageBox::StandardButton(answer));
    when_shown<BackupRestoreDialog>(
        [&](BackupRestoreDialog *dialog) {
            restored = dialog->restore_selected();
            dialog->close_button->click();
        },
        &seen);
    window->user_data_commands()->show_backup_restore();
    QVERIFY(seen);

    // value(1) gives an empty string when there was no second prompt, so the test fails with a
    // comparison instead of an index assertion.
    QCOMPARE(UserPrompt::shown().value(1), QStringLiteral("Unsaved Work"));
    QCOMPARE(UserPrompt::shown_texts().value(1),
             QStringLiteral("Not saved yet: ") + expected
                 + QStringLiteral(".\n\nSave all before restoring?"));
    QCOMPARE(restored, answer != QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) {
        // Cancel must stop the restore before its first step: no backup of the current store, no
        // changed byte, and the work still on the screen.
        QCOMPARE(backups.backup_files().size(), 1);
        QCOMPARE(file_hash(backups.store_path()), store_before);
        for (const unsaved_holders::Holder &holder : work)
            QVERIFY2(holder.on_screen(*window), qPrintable(holder.name));
        return;
    }
    // The store that was replaced, kept as the newest backup, holds what Save All saved.
    QTemporaryDir replaced;
    // DbManager opens a folder, not a file, so the backup is copied under the store's own name
    // into an empty folder.
    QVERIFY(QFile::copy(backups.backup_files().first(),
                        QDir(replaced.path()).filePath(DbManager::file_name())));
    {
        DbManager before(replaced.path());
        // Checked in both directions: after Save All each piece of work must be in the replaced
        // store, and after Discard none may be.
        for (const unsaved_holders::Holder &holder : work)
            QVERIFY2(holder.stored(before) == (answer == QMessageBox::SaveAll),
                     qPrintable(holder.name));
    }
    // Closing afterwards asks nothing, and the restored store keeps what it was restored to.
    QVERIFY(window->close());
    // One question during the restore and none on closing: the windows must no longer count the
    // old work as unsaved, or closing could write it over the restored store.
    QCOMPARE(UserPrompt::shown().count(QStringLiteral("Unsaved Work")), 1);
    DbManager after(folder);
    QCOMPARE(after.get_all_notes().size(), 1);
    QCOMPARE(after.get_notes(1, 3).value(0).content, QStringLiteral("في النسخة"));
    QVERIFY(after.get_all_courses().isEmpty());
    // This holds after Save All too, since the work was saved into the store that was then
    // replaced, and the backup is older than the work.
    for (const unsaved_holders::Holder &holder : work)
        QVERIFY2(!holder.stored(after), qPrintable(holder.name));
}

void TestBackupWindows::restore_dialog_from_the_keyboard()
{
    auto fixture = fresh_window_fixture();
    const QString folder = fixture->data_folder();
    StoreBackups backups(folder);
    DbManager(folder).add_note(1, 1, QStringLiteral("قديمة"));
    // Two backups, so that there is a second row to choose further down.
    backups.make_backup(QDateTime::currentDateTime().addSecs(-120));
    backups.make_backup(QDateTime::currentDateTime().addSecs(-60));

    BackupRestoreDialog dialog(folder);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTableWidget *table = dialog.table;
    table->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), table);

    // Space, with or without Ctrl, keeps the chosen row chosen.
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ControlModifier}) {
        // In a Qt item view Ctrl+Space can deselect the current row, which would leave the dialog
        // with nothing to restore.
        QTest::keyClick(table, Qt::Key_Space, modifiers);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        QVERIFY(dialog.restore_button->isEnabled());
    }

    // Tab, Shift+Tab and Ctrl+Tab leave the table, and Tab reaches Restore….
    struct Leave
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // A Qt table by default uses Tab to move between its cells, which would trap the keyboard
    // inside the table. Shift+Tab arrives in Qt as Key_Backtab with Shift, hence that pair.
    for (const Leave &leave :
         {Leave{Qt::Key_Tab, Qt::NoModifier}, Leave{Qt::Key_Backtab, Qt::ShiftModifier},
          Leave{Qt::Key_Tab, Qt::ControlModifier},
          Leave{Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier}}) {
        table->setFocus();
        // Leaving the table must not move the current row on the way, or another backup than the
        // one chosen could be restored.
        const int row = table->currentRow();
        QTest::keyClick(table, leave.key, leave.modifiers);
        QVERIFY2(QApplication::focusWidget() != table,
                 qPrintable(QKeySequence(leave.key | int(leave.modifiers)).toString()));
        QCOMPARE(table->currentRow(), row);
    }
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog.restore_button);

    // Enter on a row asks, and restores only after a yes.
    QSignalSpy restored(&dialog, &BackupRestoreDialog::restored);
    table->setFocus();
    // Row 1 is the older of the two backups, as the newest is listed first.
    table->selectRow(1);
    UserPrompt::shown().clear();
    UserPrompt::preset_answer(QMessageBox::No);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("Restore from automatic backup")});
    QCOMPARE(restored.count(), 0);
    QVERIFY(dialog.isVisible());
    UserPrompt::preset_answer(QMessageBox::Yes);
    // Key_Return is the main key and Key_Enter the one on the keypad; between them the two steps
    // cover both.
    QTest::keyClick(table, Qt::Key_Enter);
    QCOMPARE(restored.count(), 1);
}

void TestBackupWindows::start_makes_a_backup_beside_the_window()
{
    auto fixture = fresh_window_fixture();
    StoreBackups backups(fixture->data_folder());
    MainWindow::Setup setup = fixture->setup();
    setup.automatic_backup = true;
    {
        MainWindow window(setup);
        window.show();
        // Closed as soon as the backup has started: the window waits for it.
        QTRY_VERIFY(window.backup_worker());
    }
    QCOMPARE(backups.backup_files().size(), 1);
    // Temporary copies have names that begin with a dot, so hidden files are counted as well: a
    // leftover would make this 2.
    QCOMPARE(QDir(backups.backup_folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The result is false when the file passes the check, so the negation means a complete and
    // usable backup.
    QVERIFY(!StoreBackups::check_file(backups.backup_files().first()));
    // A day has not passed: the next start makes none.
    {
        MainWindow window(setup);
        window.show();
        QTRY_VERIFY(window.backup_worker());
        // The worker exists on this start too; what shows that no backup was due is that it is not
        // running and the count stays at 1.
        QVERIFY(!window.backup_worker()->is_running());
        QCOMPARE(backups.backup_files().size(), 1);
    }
}

void TestBackupWindows::failed_start_backup_is_reported()
{
    auto fixture = fresh_window_fixture();
    StoreBackups backups(fixture->data_folder());
    // The backups folder cannot be made: a file has its name.
    UiFixture::write(backups.backup_folder(), QStringLiteral("x"));
    MainWindow::Setup setup = fixture->setup();
    setup.automatic_backup = true;
    MainWindow window(setup);
    window.show();
    // The backup fails beside the running window, so the message arrives later and in the window's
    // label, and the start itself goes on.
    QTRY_VERIFY(
        window.result_count_label()->text().contains(QStringLiteral("Automatic backup failed")));
    QVERIFY(window.result_count_label()->text().contains(QStringLiteral("backups")));
}

void TestBackupWindows::unusable_store_at_start_data()
{
    QTest::addColumn<QString>("script");
    for (const lookalike::Unusable &file : lookalike::unusable())
        QTest::newRow(file.name) << file.script;
}

void TestBackupWindows::unusable_store_at_start()
{
    QFETCH(QString, script);
    auto fixture = fresh_window_fixture();
    const QString folder = fixture->data_folder();
    StoreBackups backups(folder);
    {
        DbManager db(folder);
        db.add_note(1, 1, QStringLiteral("في النسخة"));
    }
    backups.make_backup(QDateTime::currentDateTime().addDays(-1));
    // The good store is removed first, so the script builds its file from nothing and finds no
    // tables of the real store.
    QFile::remove(backups.store_path());
    lookalike::write(backups.store_path(), script);
    const QByteArray unusable = file_hash(backups.store_path());

    // The window that a damaged store opens, not only "cannot start".
    UserPrompt::shown().clear();
    QString problem;
    std::optional<StoreBackupInfo> offered;
    // The chooser stands in for the dialog: it keeps the problem text and the offered backup, then
    // asks for the restore.
    const auto window = WindowStart::open(
        fixture->setup(), [&](const QString &, const QString &text, const auto &newest) {
            problem = text;
            offered = newest;
            return DamagedStoreDialog::Choice::RestoreNewest;
        });
    // An empty text means the chooser was not called; the failure message then lists the prompts
    // that were shown instead.
    QVERIFY2(!problem.isEmpty(), qPrintable(UserPrompt::shown().join(QLatin1Char('|'))));
    QVERIFY(offered);
    QCOMPARE(offered->notes, std::optional<int>(1));
    QVERIFY(window);
    QCOMPARE(window->store().get_notes(1, 1).size(), 1);
    // The file that could not be used is kept beside the store, as it was.
    const QStringList aside
        = QDir(folder).entryList({QStringLiteral("quran_notes.damaged-*.db")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(file_hash(QDir(folder).filePath(aside.first())), unusable);
    QVERIFY(UserPrompt::shown().isEmpty());
}

void TestBackupWindows::refused_restore_at_start_asks_again()
{
    auto fixture = fresh_window_fixture();
    const QString folder = fixture->data_folder();
    StoreBackups backups(folder);
    {
        DbManager db(folder);
        db.add_note(1, 1, QStringLiteral("الأقدم"));
        backups.make_backup(QDateTime::currentDateTime().addDays(-3));
        db.add_note(1, 2, QStringLiteral("الأحدث"));
        backups.make_backup(QDateTime::currentDateTime().addDays(-1));
    }
    damage_store(folder);
    const QByteArray damaged = file_hash(backups.store_path());
    UserPrompt::shown().clear();
    // Gets one entry each time the start asks, so its size is the number of questions.
    QVector<std::optional<StoreBackupInfo>> offers;
    const auto window
        = WindowStart::open(fixture->setup(), [&](auto &&, auto &&, const auto &newest) {
              offers.append(newest);
              // The newest backup is replaced by another program's file after it was listed.
              if (offers.size() == 1) {
                  QFile::remove(newest->path);
                  // The path stays the same, so the start meets the foreign file where it expects
                  // the backup it has just offered. The expected refusal text depends on the order
                  // of lookalike::unusable(): entry 1 is the one reported with "no column id".
                  lookalike::write(newest->path, lookalike::unusable().at(1).script);
              }
              return DamagedStoreDialog::Choice::RestoreNewest;
          });
    // The first offer was read before the swap and still says 2 notes. Its restore is refused with
    // a message, and the second question offers the older backup with 1 note, passing over the
    // swapped file.
    QCOMPARE(offers.size(), 2);
    QCOMPARE(offers.at(0)->notes, std::optional<int>(2));
    QCOMPARE(offers.at(1)->notes, std::optional<int>(1));
    QCOMPARE(UserPrompt::shown(),
             QStringList{QStringLiteral("Nurvelo: the backup was not restored")});
    QVERIFY(UserPrompt::shown_texts().first().contains(QStringLiteral("no column id")));
    QVERIFY(window);
    QCOMPARE(window->store().get_all_notes().size(), 1);
    const QStringList aside
        = QDir(folder).entryList({QStringLiteral("quran_notes.damaged-*.db")}, QDir::Files);
    // Although two restores were tried, the damaged store was set aside only once, and with its
    // bytes unchanged.
    QCOMPARE(aside.size(), 1);
    QCOMPARE(file_hash(QDir(folder).filePath(aside.first())), damaged);
}

void TestBackupWindows::restore_dialog_refuses_a_lookalike()
{
    auto fixture = fresh_window_fixture();
    const QString folder = fixture->data_folder();
    StoreBackups backups(folder);
    DbManager(folder).add_note(1, 1, QStringLiteral("تبقى"));
    const QString good = backups.make_backup(QDateTime::currentDateTime().addSecs(-120));
    // Another program's file under a backup's name: listed with the reason, not to be chosen.
    const QString foreign
        = QDir(backups.backup_folder())
              .filePath(QStringLiteral("quran_notes-%1.db")
                            .arg(QDateTime::currentDateTime().addSecs(-60).toString(
                                QStringLiteral("yyyyMMdd-HHmmss"))));
    // Its name carries a time 60 seconds ago and the good backup 120 seconds ago, so the foreign
    // file is the newer one and takes row 0.
    lookalike::write(foreign, lookalike::unusable().at(1).script);
    const QByteArray before = file_hash(backups.store_path());

    BackupRestoreDialog dialog(folder);
    QSignalSpy restored(&dialog, &BackupRestoreDialog::restored);
    QCOMPARE(dialog.table->rowCount(), 2);
    QVERIFY(dialog.table->item(0, 5)->text().contains(QStringLiteral("no column id")));
    QVERIFY(!(dialog.table->item(0, 0)->flags() & Qt::ItemIsSelectable));
    // The dialog starts on the first row that can be restored, here row 1, and not simply on the
    // newest.
    QCOMPARE(dialog.table->currentRow(), 1);

    // The good one turns into a lookalike after it was listed: refused with the reason.
    QFile::remove(good);
    lookalike::write(good, lookalike::unusable().at(2).script);
    UserPrompt::shown().clear();
    UserPrompt::preset_answer(QMessageBox::Yes);
    QVERIFY(!dialog.restore_selected());
    QVERIFY(
        UserPrompt::shown_texts().last().contains(QStringLiteral("notes.surah is declared TEXT")));
    QCOMPARE(file_hash(backups.store_path()), before);
    QCOMPARE(restored.count(), 0);
    // Both files are still listed, so the refusal neither deleted a backup nor added one of the
    // current store.
    QCOMPARE(backups.backup_files().size(), 2);
    QCOMPARE(DbManager(folder).get_all_notes().size(), 1);
}

void TestBackupWindows::start_removes_stale_temporary_files()
{
    auto fixture = fresh_window_fixture();
    StoreBackups backups(fixture->data_folder());
    // No backup has been made in this test, so the folder has to be created before a file can be
    // written into it.
    QDir().mkpath(backups.backup_folder());
    // Named after this process, which is not writing them: left by a killed earlier one.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // The two places where copies are written: the backups folder while a backup is made, and the
    // data folder while a restore is prepared.
    const QStringList left{
        QDir(backups.backup_folder())
            .filePath(QStringLiteral(".quran_notes-%1-00000000000000aa.part").arg(pid)),
        QDir(fixture->data_folder())
            .filePath(QStringLiteral(".quran_notes.restore-%1-00000000000000bb.part").arg(pid)),
    };
    for (const QString &path : left)
        UiFixture::write(path, QStringLiteral("half a copy"));
    // Constructing the window is enough; it is not shown and no event loop runs before the files
    // are checked.
    MainWindow window(fixture->setup());
    for (const QString &path : left)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
}

// Provides main() with a QApplication, which the widgets need. As the class with Q_OBJECT is
// defined in this source file, its moc file has to be included after it.
QTEST_MAIN(TestBackupWindows)
#include "test_backup_windows.moc"
