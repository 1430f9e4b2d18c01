// The bookmarks dialog and the pinned verses dialog on their own, over a real store.
#include "bookmarks_fixture.h"
#include "models/bookmark_model.h"
#include "views/dialogs/bookmarks/bookmark_dialog.h"
#include "views/dialogs/pinned/pinned_verses_dialog.h"
#include "views/user_prompt.h"

#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using Order = QVector<QPair<int, int>>;

namespace {

// Reads the names from the store rather than from the dialog, so comparing it with
// rows_of(dialog.group_list) shows whether the list and the database agree. The order is the one
// get_pinned_groups() gives; the tests below expect an added group ahead of Default.
QStringList group_names(DbManager &db)
{
    QStringList names;
    for (const PinnedGroupRecord &group : db.get_pinned_groups())
        names << group.name;
    return names;
}

// Collects the texts by row number, so a comparison checks the order as well as the content. An
// empty list gives an empty result.
QStringList rows_of(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// message_box can still be unset, as the tests check after a silent refusal. An empty string then
// comes back, so a comparison with an expected message fails cleanly instead of dereferencing
// null.
QString message_of(const PinnedVersesDialog &dialog)
{
    return dialog.message_box ? dialog.message_box->text() : QString();
}

// Goes through setCurrentItem(), so the dialog reacts as it does to a user's choice: it lists the
// group's verses and drops unsaved changes. A name that is not listed leaves the selection alone
// without failing, so the caller's next check has to notice.
void select_group(PinnedVersesDialog &dialog, const QString &name)
{
    const QList<QListWidgetItem *> found = dialog.group_list->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        dialog.group_list->setCurrentItem(found.first());
}

// A double-click as the mouse makes it: the view reacts only to a second press on the row of
// the first.
void double_click(QWidget *viewport, const QPoint &at)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

} // namespace

// The private slots are run by Qt Test: initTestCase() once at the start, init() before each test
// and each data row. The tests build their own fixture and dialog, so a trigger or a renamed table
// left in one store cannot reach the next test. They drive the dialogs through keys and buttons
// and through direct calls, then compare what the dialog shows with what the store holds.
class TestBookmarkDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Both switches have to be set before a dialog or a store exists: the first sends
    // QStandardPaths to separate test locations, the second lets prompts be answered by preset
    // values instead of waiting for a user.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        UserPrompt::set_test_mode(true);
    }
    // Repeated before each test and data row because the tests compare UserPrompt::shown() as a
    // whole, for example with a list of exactly one title; a title left from an earlier test would
    // break that.
    void init() { UserPrompt::set_test_mode(true); }

    void bookmarks_empty_list_ignores_keys();
    void bookmarks_show_fifty_rows_then_all();
    void bookmarks_return_opens_delete_removes();
    void bookmarks_store_errors_keep_the_list();
    void bookmarks_deletions_are_undone();
    void bookmark_removed_elsewhere_is_not_brought_back();

    void pinned_first_start_lists_the_default_group();
    void pinned_group_names_data();
    void pinned_group_names();
    void pinned_rename_and_activate();
    void pinned_delete_groups();
    void pinned_group_removed_elsewhere();
    void pinned_moves_at_the_ends_do_nothing();
    void pinned_changes_kept_across_hide_and_dropped_on_selection();
    void pinned_reorder_then_remove_saved_together();
    void pinned_store_errors_keep_the_state();
    void pinned_double_click_selects_the_verse();
    void pinned_keys_show_and_rename();
};

// With no current index, Return, Enter and Delete must neither call the open callback nor close
// the window. Visibility is checked as well because a QDialog can pass a Return that the list did
// not handle to a default button.
void TestBookmarkDialogs::bookmarks_empty_list_ignores_keys()
{
    BookmarksFixture fixture;
    int opened = 0;
    BookmarkDialog dialog(fixture.db(), fixture.engine(), [&] { ++opened; });
    // The tester follows the model from here on and turns a broken model contract, such as row
    // signals that do not match rowCount(), into a failure of this test.
    QAbstractItemModelTester tester(dialog.model,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.model->rowCount(), 0);
    QVERIFY(!dialog.list_view->currentIndex().isValid());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Delete})
        QTest::keyClick(dialog.list_view, key);
    QCOMPARE(opened, 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("الآيات المرجعية"));
}

// Shows that a long list appears with its first 50 rows at once and fills up while the event loop
// runs, and that a new show() goes back to that first chunk.
void TestBookmarkDialogs::bookmarks_show_fifty_rows_then_all()
{
    BookmarksFixture fixture;
    fixture.add_bookmarks(2500);
    BookmarkDialog dialog(fixture.db(), fixture.engine(), {});
    // Connected before show(), so no insertion is missed. The 25 signals counted below for 2,500
    // bookmarks mean that rows arrive in batches, not one at a time.
    QSignalSpy chunks(dialog.model, &QAbstractItemModel::rowsInserted);
    dialog.show();
    // Read directly after show(), before the test waits on the event loop; the qWaitFor() below is
    // what gives the remaining rows time to arrive.
    QCOMPARE(dialog.model->rowCount(), 50);
    QCOMPARE(dialog.list_view->currentIndex().row(), 0);
    // Newest first, its time cut after the minutes.
    QVERIFY(dialog.model->index(0).data().toString().contains(
        QStringLiteral("البقرة - الآية 2500</b><br>")));
    // The angle brackets prove the cut: if the seconds were shown, a colon and not '<' would
    // follow 17:40. The time itself is 2,500 minutes, or one day and 17:40 hours, after the start
    // of 1 January 2024.
    QVERIFY(
        dialog.model->index(0).data().toString().contains(QStringLiteral(">2024-01-02 17:40<")));
    QVERIFY(QTest::qWaitFor([&] { return dialog.model->rowCount() == 2500; }, 10000));
    QCOMPARE(chunks.count(), 25);

    // Every show reads the store again, and the list starts over from its first chunk.
    dialog.hide();
    // Added straight to the store while the dialog is hidden, so the dialog can learn of it only
    // by reading again. Its time is later than the 2024 times of the others, which puts 3:3 in the
    // first row and makes it the current bookmark.
    fixture.db().add_bookmark(3, 3);
    dialog.show();
    QCOMPARE(dialog.model->rowCount(), 50);
    QCOMPARE(dialog.current_bookmark()->surah, 3);
}

// Follows one list of three through opening by key, opening by mouse and deletion. The callback
// copies the current bookmark each time, so the records show which verse was opened as well as how
// often.
void TestBookmarkDialogs::bookmarks_return_opens_delete_removes()
{
    BookmarksFixture fixture;
    fixture.add_bookmarks(3); // newest first: 2:3, 2:2, 2:1
    QVector<BookmarkRecord> opened;
    // The callback needs the dialog, yet has to be passed to the dialog's constructor. It
    // therefore captures this pointer by reference, and the pointer is set once the instance
    // exists; the callback must not run before that.
    BookmarkDialog *dialog = nullptr;
    BookmarkDialog instance(fixture.db(), fixture.engine(),
                            [&] { opened.append(*dialog->current_bookmark()); });
    dialog = &instance;
    QAbstractItemModelTester tester(dialog->model,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // Row 0, 2:3, is current after show(), so Down moves to row 1, 2:2. Return and Enter then both
    // open that same verse: two records, the first with ayah 2.
    QTest::keyClick(dialog->list_view, Qt::Key_Down);
    QTest::keyClick(dialog->list_view, Qt::Key_Return);
    QTest::keyClick(dialog->list_view, Qt::Key_Enter);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.first().ayah, 2);
    QVERIFY(dialog->isVisible()); // Return opens and stays

    // A double-click opens as well.
    const QRect rect = dialog->list_view->visualRect(dialog->model->index(2));
    // Row 2 is 2:1, the oldest. visualRect() gives viewport coordinates, so the clicks go to the
    // viewport and not to the view. The first click also makes the row current, which matters
    // because the callback reads current_bookmark().
    double_click(dialog->list_view->viewport(), rect.center());
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened.last().ayah, 1);

    // Delete takes the selected bookmark out of the store and the list at once.
    dialog->list_view->setCurrentIndex(dialog->model->index(1));
    QTest::keyClick(dialog->list_view, Qt::Key_Delete);
    QCOMPARE(dialog->model->rowCount(), 2);
    QCOMPARE(dialog->model->bookmark_at(1)->ayah, 1); // the row below moved up
    // Read back from the database, since a shorter model alone would not prove the deletion. With
    // 2:2 gone, 2:3 and 2:1 remain in that order.
    const BookmarkRecords stored = fixture.db().get_all_bookmarks(fixture.engine());
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0).ayah, 3);
    QCOMPARE(stored.at(1).ayah, 1);
    QVERIFY(UserPrompt::shown().isEmpty()); // no confirmation, no message

    dialog->close_button->click();
    QVERIFY(!dialog->isVisible());
}

// Removed by another program while the list shows it: the delete says so, and no undo puts it
// back.
void TestBookmarkDialogs::bookmark_removed_elsewhere_is_not_brought_back()
{
    BookmarksFixture fixture;
    fixture.add_bookmarks(3); // 2:3, 2:2, 2:1
    BookmarkDialog dialog(fixture.db(), fixture.engine(), {});
    dialog.show();
    // Waits for the window to be active, not just exposed, because a widget gets the keyboard
    // focus only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Goes behind the dialog's back: its model still has three rows, so row 1 is still 2:2 when
    // Delete is pressed on it.
    fixture.db().delete_bookmark(2, 2);
    dialog.list_view->setFocus();
    dialog.list_view->setCurrentIndex(dialog.model->index(1));
    QCOMPARE(dialog.current_bookmark()->ayah, 2);
    QTest::keyClick(dialog.list_view, Qt::Key_Delete);
    QCOMPARE(dialog.status_label->text(),
             QStringLiteral("لم تعد هذه الإشارة محفوظة، فلم يُحذف شيء"));
    // The stale row leaves the list although the delete found nothing in the store, so the dialog
    // and the store both end with two bookmarks.
    QCOMPARE(dialog.model->rowCount(), 2);
    QVERIFY(!dialog.undo_button->isEnabled());
    // Nothing was put on the undo list, so undo_remove() returns false. Restoring 2:2 here would
    // reverse a deletion that this dialog did not make.
    QVERIFY(!dialog.undo_remove());
    QCOMPARE(fixture.db().get_all_bookmarks(fixture.engine()).size(), 2);
}

// Takes deletions back in reverse order, then covers the limits of undo: a row beyond the first
// chunk, a window closed in between, and a verse that was bookmarked again in the meantime.
void TestBookmarkDialogs::bookmarks_deletions_are_undone()
{
    BookmarksFixture fixture;
    fixture.add_bookmarks(120); // newest first: 2:120 ... 2:1; the list shows 50 at first
    BookmarkDialog dialog(fixture.db(), fixture.engine(), {});
    dialog.show();
    // Focus and window-wide shortcuts work only in the active window, so waiting for exposure
    // would not be enough for the Ctrl+Z steps below.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Reads the store anew on each call, newest first. Comparing two results therefore checks the
    // times indirectly too: a bookmark restored with a fresh time would move to the front and make
    // the lists differ.
    const auto ayahs = [&] {
        QList<int> out;
        for (const BookmarkRecord &b : fixture.db().get_all_bookmarks(fixture.engine()))
            out << b.ayah;
        return out;
    };
    const QList<int> before = ayahs();
    QVERIFY(!dialog.undo_button->isEnabled());
    // With an empty undo list the shortcut must leave the store as it is.
    QTest::keyClick(dialog.list_view, Qt::Key_Z, Qt::ControlModifier); // nothing to undo
    QCOMPARE(ayahs(), before);

    // Two deletions, by the key and by the button: each says how to take it back.
    dialog.list_view->setFocus();
    dialog.list_view->setCurrentIndex(dialog.model->index(1)); // 2:119
    QTest::keyClick(dialog.list_view, Qt::Key_Delete);
    QCOMPARE(dialog.status_label->text(), QStringLiteral("حُذفت الإشارة — Ctrl+Z للتراجع"));
    // Row 40 of the full list is 2:80, as 120 - 40 = 80. With 2:119 deleted, the rows below it
    // have moved up by one, so row 40 now holds 2:79. The row is within the first 50, so no
    // further chunk has to be loaded.
    dialog.list_view->setCurrentIndex(dialog.model->index(40)); // 2:79
    dialog.remove_button->click();
    QCOMPARE(ayahs().size(), 118);
    QVERIFY(dialog.undo_button->isEnabled());
    QVERIFY(UserPrompt::shown().isEmpty());

    // Ctrl+Z, with the focus on a button too, brings back the last first, in its own place
    // (its time kept) and current in the list.
    dialog.remove_button->setFocus();
    // The key goes to the button, not to the list, to show that undo does not depend on the list
    // having the focus.
    QTest::keyClick(dialog.remove_button, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(dialog.current_bookmark()->ayah, 79);
    QCOMPARE(dialog.list_view->currentIndex().row(), 40); // 2:119 is still deleted
    QCOMPARE(ayahs().size(), 119);
    dialog.undo_button->click();
    // Both bookmarks are back with their old times, so the whole sequence equals the one read at
    // the start.
    QCOMPARE(ayahs(), before);
    QCOMPARE(dialog.current_bookmark()->ayah, 119);
    QVERIFY(!dialog.undo_button->isEnabled());
    QVERIFY(!dialog.undo_remove());

    // A deletion far down the list comes back to a row past the first chunk the reloaded list
    // shows.
    QVERIFY(QTest::qWaitFor([&] { return dialog.model->rowCount() == 120; }, 10000));
    // Row 100 can be selected only after the remaining chunks have arrived, hence the wait for all
    // 120 rows. Its verse is 120 - 100 = 20.
    dialog.list_view->setCurrentIndex(dialog.model->index(100)); // 2:20
    QTest::keyClick(dialog.list_view, Qt::Key_Delete);
    QVERIFY(dialog.undo_remove());
    // Checked without another wait: when undo_remove() returns, the reloaded list must already
    // reach row 100, although its first chunk ends at row 49.
    QCOMPARE(dialog.list_view->currentIndex().row(), 100);
    QCOMPARE(dialog.current_bookmark()->ayah, 20);

    dialog.list_view->setCurrentIndex(dialog.model->index(2));
    // Remembered from the dialog before the deletion, because after hide() and show() the row
    // holds another verse.
    const int last_ayah = dialog.current_bookmark()->ayah;
    QTest::keyClick(dialog.list_view, Qt::Key_Delete);
    dialog.hide();
    dialog.show();
    // Closing the window makes the deletions final.
    QVERIFY(!dialog.undo_button->isEnabled());
    QVERIFY(!dialog.undo_remove());
    QVERIFY(!ayahs().contains(last_ayah));

    // A verse bookmarked again since its deletion keeps the newer bookmark.
    dialog.list_view->setCurrentIndex(dialog.model->index(0)); // 2:120
    // The order matters here: delete 2:120, bookmark it again directly in the store, then undo.
    // The undo finds the verse already present.
    QTest::keyClick(dialog.list_view, Qt::Key_Delete);
    fixture.db().add_bookmark(2, 120);
    QVERIFY(dialog.undo_remove());
    // The undo reports success, yet the verse must not be stored twice.
    QCOMPARE(ayahs().count(120), 1);
    // The times are text that starts with year, month and day, so comparing the strings compares
    // the times. The first record is the newest one.
    QVERIFY(fixture.db().get_all_bookmarks(fixture.engine()).first().timestamp
            > QStringLiteral("2024-01-02"));
}

// Makes the store fail in two ways, on deleting and on reading, and checks that the dialog keeps
// its rows and shows one prompt for each failure.
void TestBookmarkDialogs::bookmarks_store_errors_keep_the_list()
{
    BookmarksFixture fixture;
    fixture.add_bookmarks(2);
    BookmarkDialog dialog(fixture.db(), fixture.engine(), {});
    dialog.show();
    QCOMPARE(dialog.model->rowCount(), 2);

    // The trigger makes SQLite refuse any delete from the table with the text 'boom', so the error
    // takes the real path from the database up to the dialog.
    fixture.raw().exec(QStringLiteral("CREATE TRIGGER t BEFORE DELETE ON bookmarks"
                                      " BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    // Has to be registered before the call that logs the warning. It also fails the test if the
    // warning does not come, so it checks the log text as well.
    QTest::ignoreMessage(QtWarningMsg, "Error deleting bookmark: boom");
    dialog.remove_selected();
    // The row may leave the model only after the store has accepted the deletion; here it did not,
    // so both rows stay.
    QCOMPARE(dialog.model->rowCount(), 2);
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("الآيات المرجعية")});

    // Without the table even reading fails. The expected warning is a pattern because the middle
    // of the text is left to the database driver.
    fixture.raw().exec(QStringLiteral("ALTER TABLE bookmarks RENAME TO gone"));
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^Error loading bookmarks: .*no such table")));
    QVERIFY(!dialog.load_bookmarks());
    // A failed load returns false and leaves the rows of the last good load in place instead of
    // emptying the list.
    QCOMPARE(dialog.model->rowCount(), 2);
    QCOMPARE(UserPrompt::shown().size(), 2);
}

// Starts from a store in which no group was added: the dialog must list the seeded group, mark it
// as active and select it. The test then removes two verses and follows the change from the dialog
// to the store.
void TestBookmarkDialogs::pinned_first_start_lists_the_default_group()
{
    BookmarksFixture fixture;
    PinnedVersesDialog dialog(fixture.db(), fixture.engine());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("الآيات المثبتة - المجموعات"));
    QCOMPARE(dialog.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(rows_of(dialog.group_list), QStringList{QStringLiteral("Default")});
    // Bold type and this colour mark the active group. Later tests look at the bold font alone to
    // tell which group is active.
    QVERIFY(dialog.group_list->item(0)->font().bold());
    QCOMPARE(dialog.group_list->item(0)->foreground().color(), QColor(QStringLiteral("#1E88E5")));
    QCOMPARE(dialog.current_group_id, std::optional<qint64>(1));
    // The seeded verses (pinned in one second, so the last one first) are not in this text:
    // listed by their reference, and removable.
    QCOMPARE(rows_of(dialog.verse_list),
             (QStringList{QStringLiteral("(16-Unknown Chapter 89)"),
                          QStringLiteral("(10-Unknown Chapter 37)"),
                          QStringLiteral("(12-Unknown Chapter 111)"),
                          QStringLiteral("(11-Unknown Chapter 1)")}));
    // Rows 1 and 3, 10:37 and 11:1, are not neighbours, so removing the first must not shift the
    // second out of reach. What remains is 16:89 and 12:111.
    dialog.verse_list->item(1)->setSelected(true);
    dialog.verse_list->item(3)->setSelected(true);
    dialog.remove_verse_button->click();
    // verse_items is the dialog's working copy and changes at once. The store keeps its four
    // verses until the save button is pressed.
    QCOMPARE(dialog.verse_items, (Order{{16, 89}, {12, 111}}));
    QCOMPARE(fixture.group_order(1).size(), 4); // nothing written yet
    dialog.save_button->click();
    QCOMPARE(message_of(dialog), QStringLiteral("تم حفظ التغييرات بنجاح"));
    QCOMPARE(fixture.group_order(1), (Order{{16, 89}, {12, 111}}));
}

// A row with true expects the group to be stored exactly as typed: "  x  " keeps its blanks, while
// a name made of blanks alone is refused. The quotes and percent signs would expose SQL or
// messages put together by plain text replacement.
void TestBookmarkDialogs::pinned_group_names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("created");
    QTest::newRow("arabic") << QStringLiteral("آيات الصبر") << true;
    QTest::newRow("quotes and percent") << QStringLiteral("a 'b' \"c\" 100% %1 _") << true;
    QTest::newRow("blanks around") << QStringLiteral("  x  ") << true;
    QTest::newRow("1,000 characters") << QString(1000, QChar(0x0633)) << true;
    QTest::newRow("taken") << QStringLiteral("Default") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank") << QStringLiteral(" \t ") << false;
}

// Runs once for each data row, on a new store and dialog each time.
void TestBookmarkDialogs::pinned_group_names()
{
    QFETCH(QString, name);
    QFETCH(bool, created);
    BookmarksFixture fixture;
    PinnedVersesDialog dialog(fixture.db(), fixture.engine());

    // The answer has to be preset before the click, because the prompt is asked and answered
    // inside click().
    UserPrompt::preset_text(name);
    dialog.new_button->click();
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("مجموعة جديدة")});
    // A created group is listed ahead of Default; a refused name leaves Default alone. The same
    // expectation serves the store and the list, so they cannot drift apart unnoticed.
    const QStringList expected = created ? QStringList{name, QStringLiteral("Default")}
                                         : QStringList{QStringLiteral("Default")};
    QCOMPARE(group_names(fixture.db()), expected);
    QCOMPARE(rows_of(dialog.group_list), expected);
    // The active group stays selected, not the new one; nothing is said either way.
    QCOMPARE(dialog.group_list->currentItem()->text(), QStringLiteral("Default"));
    QVERIFY(!dialog.message_box);

    // Cancelling creates nothing.
    dialog.new_group();
    // The preset text was used up by the click above, so this second prompt had no answer waiting
    // and counted as cancelled.
    QCOMPARE(group_names(fixture.db()), expected);
}

// Covers the two ways a group record changes from this dialog: a new name, which changes the
// listed item, and activation, which also tells listeners through activeGroupChanged.
void TestBookmarkDialogs::pinned_rename_and_activate()
{
    BookmarksFixture fixture;
    fixture.add_group(QStringLiteral("second"), {{2, 1}, {2, 2}});
    PinnedVersesDialog dialog(fixture.db(), fixture.engine());
    QSignalSpy activated(&dialog, &PinnedVersesDialog::activeGroupChanged);
    QListWidgetItem *second = dialog.group_list->item(0);
    QCOMPARE(second->text(), QStringLiteral("second"));
    QVERIFY(!second->font().bold());

    // A taken name and the same name change nothing and say nothing.
    UserPrompt::preset_text(QStringLiteral("Default"));
    UserPrompt::preset_text(QStringLiteral("second"));
    // The presets are taken in the order given: the first call gets "Default", which belongs to
    // the other group, and the second gets "second", the name the group already has.
    dialog.edit_group_name(second);
    dialog.edit_group_name(second);
    QCOMPARE(group_names(fixture.db()),
             (QStringList{QStringLiteral("second"), QStringLiteral("Default")}));
    QVERIFY(!dialog.message_box);

    UserPrompt::preset_text(QStringLiteral("الثانية"));
    dialog.edit_group_name(second);
    // Read through the pointer taken before the rename, so the dialog has to change the item in
    // place. Rebuilding the list during a rename would leave this pointer dangling.
    QCOMPARE(second->text(), QStringLiteral("الثانية"));
    QCOMPARE(group_names(fixture.db()).first(), QStringLiteral("الثانية"));
    QCOMPARE(message_of(dialog), QStringLiteral("تم تعديل الاسم إلى 'الثانية'"));

    select_group(dialog, QStringLiteral("الثانية"));
    QCOMPARE(
        rows_of(dialog.verse_list),
        (QStringList{QStringLiteral("آية 1 (2-البقرة 1)"), QStringLiteral("آية 2 (2-البقرة 2)")}));
    dialog.set_default_button->click();
    QCOMPARE(activated.count(), 1);
    QCOMPARE(fixture.db().get_active_group_id(), std::optional<qint64>(2));
    QCOMPARE(message_of(dialog), QStringLiteral("تم تعيين المجموعة كنشطة"));
    // The items are fetched from the list again instead of through `second`, so the check also
    // holds if activation rebuilds the list. The bold font must have moved from Default to the
    // renamed group, which stays selected.
    QVERIFY(dialog.group_list->item(0)->font().bold());
    QVERIFY(!dialog.group_list->item(1)->font().bold());
    QCOMPARE(dialog.group_list->currentItem()->text(), QStringLiteral("الثانية"));
}

// The dialog lists a group that the store no longer has. Renaming and activating must both notice
// that nothing was changed, and must not report success.
void TestBookmarkDialogs::pinned_group_removed_elsewhere()
{
    BookmarksFixture fixture;
    const qint64 gone = fixture.add_group(QStringLiteral("gone"), {{2, 1}});
    PinnedVersesDialog dialog(fixture.db(), fixture.engine());
    QSignalSpy activated(&dialog, &PinnedVersesDialog::activeGroupChanged);
    select_group(dialog, QStringLiteral("gone"));
    fixture.db().delete_pinned_group(gone);

    // Neither a rename nor an activation says it worked; the list shows what is stored.
    UserPrompt::preset_text(QStringLiteral("renamed"));
    // The rename finds no stored group, so the dialog shows the message and lists the groups
    // again, which removes the stale row.
    dialog.edit_group_name(dialog.group_list->currentItem());
    QCOMPARE(message_of(dialog), QStringLiteral("لم تعد هذه المجموعة محفوظة، فلم يتغير شيء"));
    QCOMPARE(rows_of(dialog.group_list), QStringList{QStringLiteral("Default")});
    QCOMPARE(group_names(fixture.db()), QStringList{QStringLiteral("Default")});

    dialog.group_list->addItem(QStringLiteral("gone")); // as listed before the removal
    // The failed rename has already cleared the stale row, so the test puts it back by hand. The
    // group's id goes under Qt::UserRole; with the text alone the row would not stand for a stored
    // group.
    dialog.group_list->item(1)->setData(Qt::UserRole, gone);
    dialog.group_list->setCurrentRow(1);
    dialog.set_active_group();
    QCOMPARE(message_of(dialog), QStringLiteral("لم تعد هذه المجموعة محفوظة، فلم يتغير شيء"));
    // No signal may go out, since listeners would take it for a real change of group. Default,
    // with id 1, remains active in the store.
    QCOMPARE(activated.count(), 0);
    QCOMPARE(fixture.db().get_active_group_id(), std::optional<qint64>(1));
}

// Deletes first a group that is not active, then the active one, and ends with a dialog that has
// no group at all.
void TestBookmarkDialogs::pinned_delete_groups()
{
    BookmarksFixture fixture;
    const qint64 second = fixture.add_group(QStringLiteral("second"), {{2, 1}});
    PinnedVersesDialog dialog(fixture.db(), fixture.engine());

    select_group(dialog, QStringLiteral("second"));
    // The confirmation is answered No first: both groups must still be stored afterwards.
    UserPrompt::preset_answer(QMessageBox::No);
    dialog.delete_button->click();
    QCOMPARE(group_names(fixture.db()).size(), 2);
    UserPrompt::preset_answer(QMessageBox::Yes);
    dialog.delete_button->click();
    QCOMPARE(group_names(fixture.db()), QStringList{QStringLiteral("Default")});
    // The verses of the group are gone with it, not left behind under an id that no longer exists.
    QVERIFY(fixture.group_order(second).isEmpty());
    QCOMPARE(dialog.current_group_id, std::optional<qint64>(1)); // the active group again

    // Deleting the active group leaves none active and none selected; the verses stay listed.
    UserPrompt::preset_answer(QMessageBox::Yes);
    dialog.delete_group();
    QCOMPARE(UserPrompt::shown().last(), QStringLiteral("تأكيد الحذف"));
    QCOMPARE(dialog.group_list->count(), 0);
    QVERIFY(!fixture.db().get_active_group_id());
    QCOMPARE(dialog.verse_list->count(), 4);
    // With no group selected the verse commands do nothing.
    dialog.verse_list->setCurrentRow(1);
    // A verse row is current here, so the missing group is the one reason why no change is queued.
    dialog.move_verse_up();
    dialog.remove_selected_verse();
    QVERIFY(dialog.pending_changes.isEmpty());
    dialog.delete_group();
    dialog.set_active_group();
    // Three confirmations were asked: the one answered No and two answered Yes. The last
    // delete_group() and set_active_group() had no group to act on and asked nothing.
    QCOMPARE(UserPrompt::shown().size(), 3);
}

// A move that cannot happen must not leave a pending change, or saving would write an unchanged
// order and report success. A possible move is made afterwards for comparison.
void TestBookmarkDialogs::pinned_moves_at_the_ends_do_nothing()
{
    BookmarksFixture fixture;
    // The last argument makes the group active, so the dialog opens with it selected and its
    // verses listed.
    fixture.add_group(QStringLiteral("g"), {{1, 1}, {1, 2}, {1, 3}}, true);
    PinnedVersesDialog dialog(fixture.db(), fixture.engine());
    dialog.verse_list->setCurrentRow(0);
    dialog.move_up_button->click();
    dialog.verse_list->setCurrentRow(2);
    dialog.move_down_button->click();
    // Row -1 means that no verse is current, the third case in which a move has nothing to do.
    dialog.verse_list->setCurrentRow(-1);
    dialog.move_verse_down();
    QVERIFY(dialog.pending_changes.isEmpty());
    dialog.save_button->click();
    QCOMPARE(message_of(dialog), QStringLiteral("لا توجد تغييرات لحفظها"));

    dialog.verse_list->setCurrentRow(2);
    dialog.move_up_button->click();
    // The selection follows the verse: 1:3 goes from row 2 to row 1 and stays current, so pressing
    // the button again would move the same verse.
    QCOMPARE(dialog.verse_list->currentRow(), 1);
    QCOMPARE(dialog.verse_items, (Order{{1, 1}, {1, 3}, {1, 2}}));
    QCOMPARE(dialog.verse_list->item(1)->text(), QStringLiteral("الحمد 3 (1-الفاتحة 3)"));
    QCOMPARE(dialog.pending_changes.size(), 1);
    // The change holds the full new order of the group, not just the two verses that swapped
    // places.
    QCOMPARE(dialog.pending_changes.changes().first().order, dialog.verse_items);
}

// Unsaved changes belong to the open selection, not to the window: hiding by OK or Cancel keeps
// them, choosing another group discards them.
void TestBookmarkDialogs::pinned_changes_kept_across_hide_and_dropped_on_selection()
{
    BookmarksFixture fixture;
    const qint64 g = fixture.add_group(QStringLiteral("g"), {{1, 1}, {1, 2}, {1, 3}}, true);
    PinnedVersesDialog dialog(fixture.db(), fixture.engine());
    dialog.show();
    // Row 1 is 1:2; removing it leaves 1:1 and 1:3 in the dialog, while the store keeps three
    // verses.
    dialog.verse_list->setCurrentRow(1);
    dialog.remove_verse_button->click();
    QDialogButtonBox *box = dialog.findChild<QDialogButtonBox *>();
    box->button(QDialogButtonBox::Ok)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(fixture.group_order(g).size(), 3); // OK writes nothing

    dialog.show();
    // Showing the dialog again must not reload a group that has changes waiting, or the removal
    // would be lost.
    QCOMPARE(dialog.verse_items, (Order{{1, 1}, {1, 3}}));
    QCOMPARE(dialog.pending_changes.size(), 1);
    box->button(QDialogButtonBox::Cancel)->click();
    dialog.show();
    QCOMPARE(dialog.pending_changes.size(), 1); // nor does Cancel drop anything

    // Choosing another group drops the change without a question.
    select_group(dialog, QStringLiteral("Default"));
    QVERIFY(dialog.pending_changes.isEmpty());
    QCOMPARE(dialog.verse_list->count(), 4);
    select_group(dialog, QStringLiteral("g"));
    // Coming back to the group lists its verses from the store, so the verse that was removed
    // without saving is there again.
    QCOMPARE(dialog.verse_items, (Order{{1, 1}, {1, 2}, {1, 3}}));
    QCOMPARE(fixture.group_order(g).size(), 3);
    QVERIFY(UserPrompt::shown().isEmpty());
}

// Queues changes of two kinds and saves them in one go; the stored order must equal the one the
// dialog showed.
void TestBookmarkDialogs::pinned_reorder_then_remove_saved_together()
{
    BookmarksFixture fixture;
    const qint64 g = fixture.add_group(QStringLiteral("g"), {{1, 1}, {1, 2}, {1, 3}, {1, 4}}, true);
    PinnedVersesDialog dialog(fixture.db(), fixture.engine());
    QSignalSpy saved(&dialog, &PinnedVersesDialog::pinnedVersesChanged);
    dialog.verse_list->setCurrentRow(3);
    // The verse 1:4 moves from row 3 to row 2 and then to row 1. The second call works without
    // selecting again because the current row follows the verse.
    dialog.move_verse_up();
    dialog.move_verse_up(); // 1:1, 1:4, 1:2, 1:3
    // Removal acts on the selected rows, and several can be selected. Clearing first makes sure
    // that 1:1 alone is removed, whatever the moves left selected.
    dialog.verse_list->clearSelection();
    dialog.verse_list->item(0)->setSelected(true);
    dialog.remove_selected_verse();
    QCOMPARE(dialog.verse_items, (Order{{1, 4}, {1, 2}, {1, 3}}));
    // Two moves and one removal are kept as three separate changes; they are not merged into a
    // single one.
    QCOMPARE(dialog.pending_changes.size(), 3);
    dialog.save_changes();
    QCOMPARE(fixture.group_order(g), (Order{{1, 4}, {1, 2}, {1, 3}}));
    QVERIFY(dialog.pending_changes.isEmpty());
    // Listeners hear once per save, not once per change.
    QCOMPARE(saved.count(), 1);
    // A verse pinned afterwards comes first.
    fixture.db().add_pinned_verse(3, 1, g);
    // The positions written by the save must still leave a later pin in front of them.
    QCOMPARE(fixture.group_order(g).first(), qMakePair(3, 1));
}

// Lets the store refuse a save, an activation, a new group and a rename in turn. After each
// refusal the dialog and the store must stand as before, so the user can try again.
void TestBookmarkDialogs::pinned_store_errors_keep_the_state()
{
    BookmarksFixture fixture;
    const qint64 g = fixture.add_group(QStringLiteral("g"), {{1, 1}, {1, 2}}, true);
    PinnedVersesDialog dialog(fixture.db(), fixture.engine());
    QSignalSpy activated(&dialog, &PinnedVersesDialog::activeGroupChanged);
    dialog.verse_list->setCurrentRow(1);
    dialog.move_verse_up();

    // Saving: the store's text in the message, every change still pending.
    fixture.raw().exec(QStringLiteral("CREATE TRIGGER t BEFORE UPDATE OF position ON pinned_verses"
                                      " BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    // The trigger reacts to updates of the position column, so it is the write of the new order
    // that fails.
    QTest::ignoreMessage(QtWarningMsg, "Error saving pinned changes: boom");
    dialog.save_changes();
    QCOMPARE(message_of(dialog), QStringLiteral("خطأ في حفظ التغييرات: boom"));
    QCOMPARE(dialog.pending_changes.size(), 1);
    QCOMPARE(dialog.verse_items, (Order{{1, 2}, {1, 1}}));
    // The store still has the old order while the dialog keeps the new one, so nothing was half
    // written and the change is still there to be saved.
    QCOMPARE(fixture.group_order(g), (Order{{1, 1}, {1, 2}}));
    // Once the store works again, the same changes go through.
    fixture.raw().exec(QStringLiteral("DROP TRIGGER t"));
    dialog.save_changes();
    QCOMPARE(message_of(dialog), QStringLiteral("تم حفظ التغييرات بنجاح"));
    QCOMPARE(fixture.group_order(g), (Order{{1, 2}, {1, 1}}));

    // Making a group active, creating and renaming: a message, and the lists as they were.
    fixture.raw().exec(QStringLiteral("CREATE TRIGGER u BEFORE UPDATE ON pinned_groups"
                                      " BEGIN SELECT RAISE(ABORT, 'groups'); END"));
    // Two triggers are needed: activating and renaming update a row of pinned_groups, while
    // creating a group inserts one.
    fixture.raw().exec(QStringLiteral("CREATE TRIGGER v BEFORE INSERT ON pinned_groups"
                                      " BEGIN SELECT RAISE(ABORT, 'groups'); END"));
    select_group(dialog, QStringLiteral("Default"));
    QTest::ignoreMessage(QtWarningMsg, "Error setting the active group: groups");
    dialog.set_active_group();
    QCOMPARE(activated.count(), 0);
    QCOMPARE(message_of(dialog), QStringLiteral("خطأ في تعيين المجموعة النشطة: groups"));
    // The group that was active before must still be active; a failed switch may not leave the
    // store without an active group.
    QCOMPARE(fixture.db().get_active_group_id(), std::optional<qint64>(g));
    UserPrompt::preset_text(QStringLiteral("new"));
    QTest::ignoreMessage(QtWarningMsg, "Error creating pinned group: groups");
    dialog.new_group();
    UserPrompt::preset_text(QStringLiteral("renamed"));
    QTest::ignoreMessage(QtWarningMsg, "Error renaming pinned group: groups");
    dialog.edit_group_name(dialog.group_list->currentItem());
    QCOMPARE(message_of(dialog), QStringLiteral("خطأ في تعديل الاسم: groups"));
    QCOMPARE(rows_of(dialog.group_list),
             (QStringList{QStringLiteral("g"), QStringLiteral("Default")}));
    QCOMPARE(dialog.group_list->currentItem()->text(), QStringLiteral("Default"));
    // The four verses of Default are still listed, so the failed commands have not touched the
    // verse list either.
    QCOMPARE(dialog.verse_list->count(), 4);
}

// The signal must carry the surah and the ayah of the clicked row: row 1 is 1:3, so the arguments
// are 1 and 3. One double-click gives one signal, although the mouse is pressed twice.
void TestBookmarkDialogs::pinned_double_click_selects_the_verse()
{
    BookmarksFixture fixture;
    fixture.add_group(QStringLiteral("g"), {{2, 7}, {1, 3}}, true);
    PinnedVersesDialog dialog(fixture.db(), fixture.engine());
    QSignalSpy selected(&dialog, &PinnedVersesDialog::verseSelected);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect rect = dialog.verse_list->visualItemRect(dialog.verse_list->item(1));
    double_click(dialog.verse_list->viewport(), rect.center());
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first(), (QVariantList{1, 3}));
    QVERIFY(dialog.isVisible());
}

void TestBookmarkDialogs::pinned_keys_show_and_rename()
{
    BookmarksFixture fixture;
    fixture.add_group(QStringLiteral("g"), {{2, 7}, {1, 3}}, true);
    PinnedVersesDialog dialog(fixture.db(), fixture.engine());
    QSignalSpy selected(&dialog, &PinnedVersesDialog::verseSelected);
    dialog.show();
    // QApplication::focusWidget() is checked below, and focus is given only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // F2 on a group renames it.
    select_group(dialog, QStringLiteral("g"));
    dialog.group_list->setFocus();
    UserPrompt::preset_text(QStringLiteral("مجموعتي"));
    QTest::keyClick(dialog.group_list, Qt::Key_F2);
    QCOMPARE(dialog.group_list->currentItem()->text(), QStringLiteral("مجموعتي"));
    QVERIFY(group_names(fixture.db()).contains(QStringLiteral("مجموعتي")));

    // Enter on a group goes to its verses; Enter on a verse shows it, and the dialog stays.
    QTest::keyClick(dialog.group_list, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog.verse_list);
    // Moving to the verses also makes row 0 current, so the Down key that follows lands on row 1,
    // 1:3.
    QCOMPARE(dialog.verse_list->currentRow(), 0);
    QVERIFY(selected.isEmpty());
    QTest::keyClick(dialog.verse_list, Qt::Key_Down);
    QTest::keyClick(dialog.verse_list, Qt::Key_Return);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first(), (QVariantList{1, 3}));
    // The Enter key of the number pad is a different key code from Return and comes with the
    // keypad modifier, so it is tested on its own.
    QTest::keyClick(dialog.verse_list, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(selected.count(), 2);
    QVERIFY(dialog.isVisible());
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestBookmarkDialogs)
#include "test_bookmark_dialogs.moc"
