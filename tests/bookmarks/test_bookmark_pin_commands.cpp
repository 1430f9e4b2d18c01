// The main window's bookmark and pin commands, from the keyboard, with the dialogs they open.
#include "../store/store_fixture.h"
#include "../ui/ui_fixture.h"
#include "models/bookmark_model.h"
#include "models/database/pinned_verses.h"
#include "models/quran_model.h"
#include "utils/colour_contrast.h"
#include "utils/theme_colours.h"
#include "views/dialogs/bookmarks/bookmark_dialog.h"
#include "views/dialogs/pinned/pinned_verses_dialog.h"
#include "views/user_data_commands.h"
#include "views/widgets/search_input.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

namespace {

// Writes a row as "1:3", or "1:3*" if it is a pinned row. One verse can be listed both ways at
// once, and the star is what tells the two rows apart.
QString ref(const VerseResult &row)
{
    return QStringLiteral("%1:%2%3").arg(row.surah).arg(row.ayah).arg(
        row.is_pinned ? QStringLiteral("*") : QString());
}

// The list as references, pinned rows marked with a star.
QStringList rows_of(const MainWindow &w)
{
    QStringList out;
    for (const VerseResult &row : w.model()->results())
        out << ref(row);
    return out;
}

// The pins as the window holds them in memory, in their order and without stars. Tests compare
// them with the listed rows and with the store to see that all three were updated.
QStringList pinned_copy(const MainWindow &w)
{
    QStringList out;
    for (const PinnedVerseRecord &verse : w.pinned_verses()->records())
        out << QStringLiteral("%1:%2").arg(verse.surah).arg(verse.ayah);
    return out;
}

// An empty string stands for no current row, so a comparison fails instead of reading an empty
// optional. The star shows whether the reader is on the pinned row or on the verse in the list.
QString current(const MainWindow &w)
{
    const std::optional<VerseResult> row = w.current_result();
    return row ? ref(*row) : QString();
}

// The result count label also carries the outcome of the bookmark and pin commands.
QString message(const MainWindow &w)
{
    return w.result_count_label()->text();
}

// Ctrl is the default modifier because the commands tested here use it; the dialogs are opened by
// passing Ctrl+Shift.
void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QTest::keyClick(target, key, modifiers);
}

// A double-click as the mouse makes it: the view reacts only to a second press on the row of
// the first.
void double_click(QWidget *viewport, const QPoint &at)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

} // namespace

// Each test gets a new UiFixture, whose data folder holds the store. A window and any DbManager
// opened on that folder work on the same database, so a test can prepare data before the window
// starts and check the stored result while it runs.
class TestBookmarkPinCommands : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any window exists. The temporary home is a member, so it lasts as long as
    // the test object.
    void initTestCase() { isolate_user_files(m_home.path()); }
    void init();
    // Called after the test function has returned, when its local window is already destroyed, so
    // the fixture outlives the window that was set up from it.
    void cleanup() { m_fixture.reset(); }

    void ctrl_b_bookmarks_the_current_verse();
    void bookmarks_dialog_return_and_double_click();
    void selected_bookmark_time_reads_data();
    void selected_bookmark_time_reads();
    void ctrl_o_twice_pins_and_unpins();
    void ctrl_o_during_a_search();
    void ctrl_o_without_an_active_group();
    void store_failures_are_messages();
    void pinned_dialog_changes_the_rows_on_top();
    void everything_survives_a_restart();

private:
    std::unique_ptr<MainWindow> open_window();
    void make_current(MainWindow &w, const QString &reference);
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
};

// Settings are cleared so that a theme changed in one test does not carry over to the next. With
// no pins set, the tests can count rows from the plain list, for example 7 at the start.
void TestBookmarkPinCommands::init()
{
    clear_settings();
    UserPrompt::set_test_mode(true);
    m_fixture = std::make_unique<UiFixture>();
    m_fixture->set_pinned({});
}

// Opens a window on the current fixture and returns it when it is active and has its first
// listing. It returns null on a timeout, and callers check that with QVERIFY, which cannot be used
// here because it returns without a value.
std::unique_ptr<MainWindow> TestBookmarkPinCommands::open_window()
{
    auto w = std::make_unique<MainWindow>(m_fixture->setup());
    w->resize(1000, 700);
    w->show();
    QApplication::setActiveWindow(w.get());
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    // The first listing is not there right after show(); without this wait a test could look for
    // its verse in an empty list.
    if (!QTest::qWaitFor([&] { return w->listing().has_value(); }, 5000))
        return nullptr;
    return w;
}

// Matches the whole reference, so "2:10" finds the row in the list and not the pinned "2:10*". An
// unknown reference gives -1, hence an invalid index, and leaves no row current.
void TestBookmarkPinCommands::make_current(MainWindow &w, const QString &reference)
{
    const QStringList rows = rows_of(w);
    w.results_view()->setCurrentIndex(w.model()->index(rows.indexOf(reference)));
}

// Follows a bookmark from the key to the store, then into a dialog that is already open.
void TestBookmarkPinCommands::ctrl_b_bookmarks_the_current_verse()
{
    const auto w = open_window();
    QVERIFY(w);
    // A second connection to the window's own store, so the checks see what was really written.
    DbManager db(m_fixture->data_folder());
    make_current(*w, QStringLiteral("1:3"));
    press(w->results_view(), Qt::Key_B);
    QCOMPARE(message(*w), QStringLiteral("تم حفظ الآية في المرجعية"));
    BookmarkRecords stored = db.get_all_bookmarks(*w->search_engine());
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().ayah, 3);

    // An open bookmarks dialog is reloaded: the new bookmark on top.
    press(w->results_view(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    auto *dialog = w->findChild<BookmarkDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    make_current(*w, QStringLiteral("1:6"));
    // Called directly because the dialog opened above may hold the keyboard focus by now.
    w->bookmark_current_ayah();
    QCOMPARE(dialog->model->rowCount(), 2);
    QCOMPARE(dialog->model->bookmark_at(0)->ayah, 6);

    // Without a current row nothing happens.
    w->results_view()->setCurrentIndex(QModelIndex());
    w->bookmark_current_ayah();
    QCOMPARE(db.get_all_bookmarks(*w->search_engine()).size(), 2);
}

// The two ways of opening a bookmark differ in what happens to the dialog: Return keeps it open, a
// double-click hides it.
void TestBookmarkPinCommands::bookmarks_dialog_return_and_double_click()
{
    {
        // The inner block closes this connection before the window starts and reads the store.
        DbManager db(m_fixture->data_folder());
        db.add_bookmark(1, 2);
        // Two bookmarks made in quick succession could have the same time to the second. Giving
        // the first an old time fixes the order: 2:40 in row 0, 1:2 in row 1.
        RawDb(db.db_path())
            .exec(QStringLiteral(
                "UPDATE bookmarks SET timestamp = '2020-01-01 00:00:00'")); // older than the next
        db.add_bookmark(2, 40);
    }
    const auto w = open_window();
    QVERIFY(w);
    press(w->results_view(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    auto *dialog = w->findChild<BookmarkDialog *>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->current_bookmark()->ayah, 40);

    // Return: the verse is listed and selected, the dialog stays.
    QTest::keyClick(dialog->list_view, Qt::Key_Return);
    // The window starts without 2:40 in its list, so the surah has to be loaded first; the check
    // waits for the verse to become current.
    QVERIFY(QTest::qWaitFor([&] { return current(*w) == QStringLiteral("2:40"); }, 5000));
    QCOMPARE(w->listing()->surah(), 2);
    QVERIFY(dialog->isVisible());

    // A double-click: the verse is listed and the dialog hides.
    const QRect rect = dialog->list_view->visualRect(dialog->model->index(1));
    double_click(dialog->list_view->viewport(), rect.center());
    QVERIFY(!dialog->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return current(*w) == QStringLiteral("1:2"); }, 5000));

    // The next command shows the same dialog again, reloaded.
    w->show_bookmarks();
    // The dialog is kept and shown again, not created anew, so the pointer found earlier is still
    // the right one.
    QCOMPARE(w->findChildren<BookmarkDialog *>().size(), 1);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->list_view->currentIndex().row(), 0);

    // The time line is the given grey in the light theme and a readable one in the dark theme.
    const auto time_colour = [&] {
        // The colour exists only in the row's HTML, so it is picked out of the text: from "color:
        // #666;" the capture is "#666".
        const QString html = dialog->model->index(0).data().toString();
        const QRegularExpression colour(QStringLiteral("color: (#[0-9a-f]+);"));
        return colour.match(html).captured(1);
    };
    QCOMPARE(time_colour(), QStringLiteral("#666"));
    w->theme_action()->trigger();
    // Shown again after the theme change so that the rows are built with the dark colours before
    // they are read.
    w->show_bookmarks();
    QVERIFY(colour_contrast::contrast_ratio(time_colour(), theme_colours::dark().list) >= 4.5);
}

void TestBookmarkPinCommands::selected_bookmark_time_reads_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Checks the selected row twice, by the colour named in its HTML and by the pixels on the screen,
// as the first alone would not prove that the row is painted with it.
void TestBookmarkPinCommands::selected_bookmark_time_reads()
{
    QFETCH(bool, dark);
    {
        DbManager db(m_fixture->data_folder());
        db.add_bookmark(2, 40);
    }
    const auto w = open_window();
    QVERIFY(w);
    // setChecked() puts the window into the wanted theme whatever it was before; trigger() would
    // just switch it over.
    w->theme_action()->setChecked(dark);
    w->show_bookmarks();
    auto *dialog = w->findChild<BookmarkDialog *>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QModelIndex row = dialog->model->index(0);
    dialog->list_view->setCurrentIndex(row);
    QVERIFY(dialog->list_view->selectionModel()->isSelected(row));

    // The row as it is painted: its background is the colour most of its pixels have.
    const QRect rect = dialog->list_view->visualRect(row);
    const QImage image = dialog->list_view->viewport()->grab(rect).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    // Dereferencing a QHash iterator gives the value, so max_element compares the pixel counts,
    // and key() then returns the colour with the highest count.
    const QColor painted(std::max_element(counts.begin(), counts.end()).key());
    const colour_contrast::Rgb back{painted.red(), painted.green(), painted.blue()};
    // If the commonest colour were the plain list background, dark or white, the selection would
    // not have been painted and the contrast checks would prove nothing.
    QVERIFY(painted != QColor(theme_colours::dark().list) && painted != QColor(Qt::white));

    // The time's colour on the selected row reads on it.
    const QRegularExpression colour(QStringLiteral("color: (#[0-9a-f]+);"));
    const QString time_colour
        = colour.match(row.data(BookmarkModel::SelectedHtmlRole).toString()).captured(1);
    // The time's colour is measured against the background found in the image, not against a theme
    // constant. On failure both colours are printed.
    QVERIFY2(colour_contrast::contrast_ratio(*colour_contrast::parse(time_colour), back)
                 >= colour_contrast::kTextMinimum,
             qPrintable(time_colour + QLatin1Char('/') + painted.name()));

    // And the row is drawn with it: both lines, the name above and the time below, have
    // pixels that stand out from the selection as much (short of the edges' smoothing).
    const auto strongest = [&](int from_y, int to_y) {
        // Finds the highest contrast with the background among the pixels from from_y up to, but
        // not including, to_y. Background pixels give about 1, so the result comes from the text.
        double ratio = 0;
        for (int y = from_y; y < to_y; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                ratio = qMax(ratio,
                             colour_contrast::contrast_ratio(
                                 {pixel.red(), pixel.green(), pixel.blue()}, back));
            }
        }
        return ratio;
    };
    // The name is looked for in the upper half and the time from three fifths down. In a row 50
    // pixels high that is 0 to 29 split into 0 to 24 for the name and a gap of five, then 30 to 49
    // for the time, so neither line is measured by the other's pixels.
    const double name = strongest(0, image.height() / 2);
    const double time = strongest(image.height() * 3 / 5, image.height());
    QVERIFY2(name >= 4.0, qPrintable(QString::number(name)));
    QVERIFY2(time >= 4.0, qPrintable(QString::number(time)));
}

// Pins and unpins the same verse, first from its place in the list and then from the pinned row on
// top.
void TestBookmarkPinCommands::ctrl_o_twice_pins_and_unpins()
{
    const auto w = open_window();
    QVERIFY(w);
    make_current(*w, QStringLiteral("1:3"));
    press(w->results_view(), Qt::Key_O);
    QCOMPARE(message(*w), QStringLiteral("تم تثبيت الآية"));
    QCOMPARE(pinned_copy(*w), QStringList{QStringLiteral("1:3")});
    QCOMPARE(rows_of(*w).mid(0, 4),
             (QStringList{QStringLiteral("1:3*"), QStringLiteral("1:1"), QStringLiteral("1:2"),
                          QStringLiteral("1:3")}));
    // The pinned copy goes on top and the verse stays in the list, so there are now eight rows.
    // The verse was in row 2 and has moved to row 3, and the current row has to move with it. The
    // count of results stays at 7, since the pinned row is not a result.
    QCOMPARE(w->results_view()->currentIndex().row(), 3); // the reader stays on the verse
    QCOMPARE(w->results_count_int(), 7);

    press(w->results_view(), Qt::Key_O);
    QCOMPARE(message(*w), QStringLiteral("تم إزالة التثبيت"));
    QVERIFY(w->pinned_verses()->records().isEmpty());
    QCOMPARE(rows_of(*w).size(), 7);
    QCOMPARE(current(*w), QStringLiteral("1:3"));
    DbManager db(m_fixture->data_folder());
    QVERIFY(db.get_active_pinned_verses().isEmpty());

    // Unpinning from the pinned row itself puts the reader on the verse in the list.
    press(w->results_view(), Qt::Key_O);
    // Row 0 is "1:3*", the row that disappears when the pin is removed. The reader must then land
    // on the unstarred 1:3 and not lose the current row.
    w->results_view()->setCurrentIndex(w->model()->index(0));
    press(w->results_view(), Qt::Key_O);
    QCOMPARE(current(*w), QStringLiteral("1:3"));
    QCOMPARE(rows_of(*w).size(), 7);
}

// Pinning refreshes the list. During a search that refresh has to repeat the search that gave the
// rows, not the settings typed since.
void TestBookmarkPinCommands::ctrl_o_during_a_search()
{
    m_fixture->set_pinned({{3, 1}});
    const auto w = open_window();
    QVERIFY(w);
    w->search_input()->setText(QStringLiteral("الله"));
    QTest::keyClick(w->search_input(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return w->listing()->kind() == Listing::Kind::Search; }));
    QCOMPARE(rows_of(*w),
             (QStringList{QStringLiteral("3:1*"), QStringLiteral("1:1"), QStringLiteral("1:5"),
                          QStringLiteral("2:3"), QStringLiteral("2:10")}));
    // The method was changed but not run: the refresh runs the stored search.
    {
        // Blocks the combo's signals, so the new method is chosen without anything in the window
        // reacting to it.
        const QSignalBlocker blocker(w->search_method_combo());
        w->search_method_combo()->setCurrentIndex(1);
    }
    w->search_input()->setText(QStringLiteral("something else"));
    make_current(*w, QStringLiteral("2:10"));
    w->results_view()->setFocus();
    press(w->results_view(), Qt::Key_O);
    // The search gave one pinned row and four matches; the new pin adds one row on top, which
    // makes six.
    QVERIFY(QTest::qWaitFor([&] { return rows_of(*w).size() == 6; }, 5000));
    // The newest pin comes first.
    QCOMPARE(rows_of(*w),
             (QStringList{QStringLiteral("2:10*"), QStringLiteral("3:1*"), QStringLiteral("1:1"),
                          QStringLiteral("1:5"), QStringLiteral("2:3"), QStringLiteral("2:10")}));
    // The method and the text are back to those of the stored search, so the controls agree with
    // the rows again.
    QCOMPARE(w->search_method_combo()->currentText(), QStringLiteral("Text"));
    QCOMPARE(w->search_input()->text(), QStringLiteral("الله"));
    // Two pinned rows and three earlier matches come before 2:10, so its row is 5. The wait is
    // needed because the row may become current a little after the rows arrive.
    QVERIFY(QTest::qWaitFor([&] { return w->results_view()->currentIndex().row() == 5; }, 2000));
    QCOMPARE(current(*w), QStringLiteral("2:10"));
}

void TestBookmarkPinCommands::ctrl_o_without_an_active_group()
{
    {
        // Set before the window opens, so it starts with a store in which groups exist but none is
        // active.
        DbManager db(m_fixture->data_folder());
        RawDb(db.db_path()).exec(QStringLiteral("UPDATE pinned_groups SET active = 0"));
    }
    const auto w = open_window();
    QVERIFY(w);
    make_current(*w, QStringLiteral("1:2"));
    press(w->results_view(), Qt::Key_O);
    QCOMPARE(message(*w), QStringLiteral("No active group"));
    // A refusal, never in the colour of success.
    QVERIFY(w->result_count_label()->styleSheet().contains(QStringLiteral("red")));
    // A refused pin must leave neither a record in memory nor a row on top.
    QVERIFY(w->pinned_verses()->records().isEmpty());
    QCOMPARE(rows_of(*w).size(), 7);
}

void TestBookmarkPinCommands::store_failures_are_messages()
{
    const auto w = open_window();
    QVERIFY(w);
    DbManager db(m_fixture->data_folder());
    const RawDb raw(db.db_path());
    // Created after the window has opened, so its start is undisturbed and just the commands below
    // fail.
    raw.exec(QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON pinned_verses"
                            " BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    raw.exec(QStringLiteral("CREATE TRIGGER u BEFORE INSERT ON bookmarks"
                            " BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    make_current(*w, QStringLiteral("1:2"));

    QTest::ignoreMessage(QtWarningMsg, "Error pinning verse: boom");
    press(w->results_view(), Qt::Key_O);
    QCOMPARE(message(*w), QStringLiteral("تعذر تثبيت الآية: boom"));
    QVERIFY(w->result_count_label()->styleSheet().contains(QStringLiteral("red")));
    QVERIFY(w->pinned_verses()->records().isEmpty());
    // Still the seven rows of the list: no pinned row was shown for a pin that the store had
    // refused.
    QCOMPARE(rows_of(*w).size(), 7);

    QTest::ignoreMessage(QtWarningMsg, "Error adding bookmark: boom");
    press(w->results_view(), Qt::Key_B);
    QCOMPARE(message(*w), QStringLiteral("تعذر حفظ الآية في المرجعية"));

    // A group change whose verses cannot be read keeps the rows shown.
    raw.exec(QStringLiteral("ALTER TABLE pinned_verses RENAME TO gone"));
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^Error reading the pinned verses: .*no such table")));
    // Called directly to act as if the dialog had changed the active group, without having to open
    // it on a broken table.
    w->user_data_commands()->active_group_changed();
    QCOMPARE(message(*w), QStringLiteral("تعذر قراءة الآيات المثبتة"));
    QCOMPARE(current(*w), QStringLiteral("1:2"));
}

// Follows one dialog and one window through activation, removal, selection, pinning and deletion.
// The steps build on each other, so their order matters.
void TestBookmarkPinCommands::pinned_dialog_changes_the_rows_on_top()
{
    m_fixture->set_pinned({{1, 5}});
    qint64 second = 0;
    {
        DbManager db(m_fixture->data_folder());
        second = *db.create_pinned_group(QStringLiteral("الثانية"));
        // Pinned first, so 2:1 comes after 3:2 in the group: a later pin goes in front.
        db.add_pinned_verse(2, 1, second);
        db.add_pinned_verse(3, 2, second);
    }
    const auto w = open_window();
    QVERIFY(w);
    QCOMPARE(rows_of(*w).first(), QStringLiteral("1:5*"));
    press(w->results_view(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    auto *dialog = w->findChild<PinnedVersesDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->group_list->currentItem()->text(), QStringLiteral("fixture"));

    const auto found = dialog->group_list->findItems(QStringLiteral("الثانية"), Qt::MatchExactly);
    dialog->group_list->setCurrentItem(found.first());
    dialog->set_default_button->click();
    QCOMPARE(message(*w), QStringLiteral("تم تحديث المجموعة النشطة"));
    QCOMPARE(pinned_copy(*w), (QStringList{QStringLiteral("3:2"), QStringLiteral("2:1")}));
    QCOMPARE(rows_of(*w).mid(0, 3),
             (QStringList{QStringLiteral("3:2*"), QStringLiteral("2:1*"), QStringLiteral("1:1")}));

    // A saved removal from the active group leaves the window's rows at once.
    dialog->verse_list->setCurrentRow(0);
    dialog->remove_verse_button->click();
    // The removal is pending in the dialog and not saved, so the window must still show the old
    // first row.
    QCOMPARE(rows_of(*w).first(), QStringLiteral("3:2*"));
    dialog->save_button->click();
    QCOMPARE(pinned_copy(*w), QStringList{QStringLiteral("2:1")});
    QCOMPARE(rows_of(*w).mid(0, 2), (QStringList{QStringLiteral("2:1*"), QStringLiteral("1:1")}));

    // Double-clicking a verse lists its surah and selects it; the dialog stays open.
    const QRect rect = dialog->verse_list->visualItemRect(dialog->verse_list->item(0));
    double_click(dialog->verse_list->viewport(), rect.center());
    // The expected reference has no star: the verse is selected in its surah, not on the pinned
    // row on top.
    QVERIFY(QTest::qWaitFor([&] { return current(*w) == QStringLiteral("2:1"); }, 5000));
    QCOMPARE(w->listing()->surah(), 2);
    QVERIFY(dialog->isVisible());
    w->show_pinned_dialog();
    QCOMPARE(w->findChildren<PinnedVersesDialog *>().size(), 1);

    // A verse pinned from the window joins the group's list, unless changes wait there.
    make_current(*w, QStringLiteral("2:2"));
    w->pin_current_verse();
    // With nothing pending, the dialog takes over the new pin at once, in first place.
    QCOMPARE(dialog->verse_items, (QVector<QPair<int, int>>{{2, 2}, {2, 1}}));
    dialog->verse_list->setCurrentRow(1);
    dialog->move_verse_up();
    make_current(*w, QStringLiteral("2:3"));
    w->pin_current_verse();
    w->show_pinned_dialog();
    // The move left a change waiting, so the dialog keeps its own order and does not list 2:3,
    // even after being shown again. Reloading would have dropped the move.
    QCOMPARE(dialog->verse_items, (QVector<QPair<int, int>>{{2, 1}, {2, 2}}));
    QCOMPARE(dialog->pending_changes.size(), 1);

    // Deleting the active group takes its rows off the top of the list at once.
    UserPrompt::preset_answer(QMessageBox::Yes);
    dialog->delete_button->click();
    QVERIFY(w->pinned_verses()->records().isEmpty());
    QVERIFY(!w->model()->results().first().is_pinned);
    // With the active group deleted there is nowhere to pin to, so the command is refused with the
    // same message as in a store whose groups are all inactive.
    w->pin_current_verse();
    QCOMPARE(message(*w), QStringLiteral("No active group"));
}

// Opens two windows one after the other on the same fixture, so the second can know the pin and
// the bookmark only from the data folder.
void TestBookmarkPinCommands::everything_survives_a_restart()
{
    {
        const auto w = open_window();
        QVERIFY(w);
        make_current(*w, QStringLiteral("1:4"));
        press(w->results_view(), Qt::Key_B);
        press(w->results_view(), Qt::Key_O);
        QCOMPARE(pinned_copy(*w), QStringList{QStringLiteral("1:4")});
        // The inner block ends right after this, so the first window is closed and destroyed
        // before the second one is created.
        w->close();
    }
    const auto w = open_window();
    QVERIFY(w);
    QCOMPARE(rows_of(*w).first(), QStringLiteral("1:4*"));
    QCOMPARE(pinned_copy(*w), QStringList{QStringLiteral("1:4")});
    w->show_bookmarks();
    auto *dialog = w->findChild<BookmarkDialog *>();
    QCOMPARE(dialog->model->rowCount(), 1);
    QCOMPARE(dialog->current_bookmark()->ayah, 4);
}

// Creates main() with the QApplication that the windows need.
QTEST_MAIN(TestBookmarkPinCommands)
#include "test_bookmark_pin_commands.moc"
