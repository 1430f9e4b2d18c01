/*
 * Runs the whole main window on a fixture's data and checks what a reader would see: the listed
 * rows, the count label, the pickers, the selection and the stored settings. Each test opens its
 * window with open_window(), which waits for the first listing, then acts through widgets, keys or
 * the window's own methods. Results that come later from search workers or timers are awaited with
 * the QTRY macros, while plain comparisons demand that the effect is there at once. Settings and
 * fixture are renewed before each test, and pinned verses or notes are put in before the window
 * opens. The restart tests open a second window on the same settings.
 */
#include "controllers/search_request.h"
#include "controllers/search_worker.h"
#include "models/database/db_manager.h"
#include "models/quran_model.h"
#include "models/search_engine.h"
#include "ui_fixture.h"
#include "utils/settings.h"
#include "utils/theme.h"
#include "views/delegates.h"
#include "views/detail_view.h"
#include "views/search_statistics_commands.h"
#include "views/widgets/notes_widget.h"
#include "views/widgets/search_input.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

#include <algorithm>

namespace {

QString ref(const VerseResult &row)
{
    return QStringLiteral("%1:%2").arg(row.surah).arg(row.ayah);
}

// Takes the rows in their listed order, pinned copies included, so with 2:55 pinned the list of a
// search begins with "2:55" whether or not that verse was found.
QStringList model_refs(const MainWindow &w)
{
    QStringList out;
    for (const VerseResult &row : w.model()->results())
        out << ref(row);
    return out;
}

const QString kGreen = QStringLiteral("#4CAF50");

} // namespace

// Qt Test runs the slots in the order declared. One ending in _data supplies the rows for the slot
// of the same name, and init() and cleanup() run around every such row, not just once for the
// test.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void starts_listing_the_first_surah();
    void toolbar_switch_moves_the_one_search_bar();
    void permanent_status_data();
    void permanent_status();
    void message_timing();
    void one_count_as_soon_as_the_list_is_ready();
    void refusals_data();
    void refusals();
    void pinned_rows_on_top_and_counts();
    void listing_after_search_shows_count_alone();
    void newer_search_wins();
    void jump_scrolls_to_the_verse_not_its_pinned_copy();
    void noted_verses_carry_the_bullet();
    void keys_switch_method_and_version();
    void decisions_follow_the_id_not_the_label();
    void detail_view_opens_and_closes();
    void key_table_and_about();
    void left_and_right_stop_at_the_ends();
    void clear_lists_the_first_surah();
    void font_size_limits();
    void highlight_words_editor();
    void theme_and_state_survive_a_restart();
    void theme_switch_recolours_the_listed_marks();
    void theme_and_its_menu_entry_follow_each_other();
    void reading_place_survives_a_restart();
    void a_surah_listed_by_a_search_is_the_reading_place();
    void verses_far_apart_are_selected_from_the_keyboard();

private:
    // The default width gives the toolbar on one row; toolbar_switch_moves_the_one_search_bar()
    // narrows the window to 700 to get the other layout.
    std::unique_ptr<MainWindow> open_window(int width = 1000);
    QTemporaryDir m_home;
    // The data behind the windows of one test. It has to outlive them, which holds because the
    // windows are locals of the test function and cleanup() runs after it.
    std::unique_ptr<UiFixture> m_fixture;
};

void TestMainWindow::initTestCase()
{
    isolate_user_files(m_home.path());
}

void TestMainWindow::init()
{
    // The settings outlive a window, so without this a font size or theme stored by one test would
    // be the starting state of the next.
    clear_settings();
    // In test mode a prompt takes the answer given by preset_text() and is recorded in shown(); a
    // real modal dialog would block the test.
    UserPrompt::set_test_mode(true);
    m_fixture = std::make_unique<UiFixture>();
    // With nothing pinned, verse n of a listed surah is row n - 1, which many of the row numbers
    // below rely on.
    m_fixture->set_pinned({});
}

void TestMainWindow::cleanup()
{
    m_fixture.reset();
}

// Returns null when the window is not exposed or lists nothing within two seconds. QVERIFY
// contains a plain return and cannot be used in a function with a result, so each caller checks
// the pointer before using it.
std::unique_ptr<MainWindow> TestMainWindow::open_window(int width)
{
    auto w = std::make_unique<MainWindow>(m_fixture->setup());
    w->resize(width, 700);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    // The first listing comes 100 ms after construction.
    if (!QTest::qWaitFor([&] { return w->listing().has_value(); }, 2000))
        return nullptr;
    QTest::qWait(60); // let the resize guard lapse
    return w;
}

void TestMainWindow::starts_listing_the_first_surah()
{
    const auto w = open_window();
    QVERIFY(w);
    QCOMPARE(w->listing()->kind(), Listing::Kind::Surah);
    QCOMPARE(w->listing()->surah(), 1);
    // The seven verses of surah 1. The label below shows the same number because no rows are
    // pinned.
    QCOMPARE(w->model()->rowCount(), 7);
    QCOMPARE(w->result_count_label()->text(), QStringLiteral("7 نتائج"));
    QCOMPARE(w->surah_combo()->count(), 3);
    // These labels are only checked here as the untranslated defaults;
    // decisions_follow_the_id_not_the_label() renames them.
    QCOMPARE(w->version_combo()->itemText(1), QStringLiteral("Show Simplified"));
    QCOMPARE(w->search_method_combo()->itemText(2), QStringLiteral("Surah FirstAyah LastAyah"));
    QCOMPARE(w->highlight_words(), QStringList{QStringLiteral("الله")});
    QVERIFY(qobject_cast<QuranDelegate *>(w->results_view()->itemDelegate()));
}

// The narrow layout moves the same widgets onto two rows: what they hold and the focus in the
// field stay, and each change runs its command once.
void TestMainWindow::toolbar_switch_moves_the_one_search_bar()
{
    const auto w = open_window(1000);
    QVERIFY(w);
    QVERIFY(!w->is_vertical_layout());
    SearchLineEdit *field = w->search_input();
    QComboBox *surah = w->surah_combo();
    // True when the vertical extents of the two widgets overlap. A field from 10 to 40 and a combo
    // from 12 to 38 share a row; a field from 50 to 80 does not, since 50 is not above 38.
    const auto on_one_row = [&] {
        return field->geometry().top() < surah->geometry().bottom()
            && surah->geometry().top() < field->geometry().bottom();
    };
    QVERIFY(on_one_row());
    // hasFocus() is true only inside the active window, so the window is activated before focus is
    // asked for.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    field->setFocus();
    QVERIFY(field->hasFocus());

    field->setText(QStringLiteral("رحمن"));
    w->resize(700, 700);
    QTRY_VERIFY(w->is_vertical_layout());
    // The same pointers as before the switch: a second set of widgets for the narrow layout would
    // have its own text, focus and connections.
    QCOMPARE(w->search_input(), field);
    QCOMPARE(w->surah_combo(), surah);
    QTRY_VERIFY(field->geometry().top() > surah->geometry().bottom());
    QVERIFY(field->isVisible());
    QVERIFY(field->hasFocus());
    QCOMPARE(w->search_input()->text(), QStringLiteral("رحمن"));

    // Each new listing resets the model once. Had the move to two rows connected the combo a
    // second time, one change of surah would be counted twice.
    QSignalSpy listed(w->model(), &QAbstractItemModel::modelReset);
    w->surah_combo()->setCurrentIndex(2);
    QCOMPARE(listed.count(), 1);
    QCOMPARE(w->listing()->surah(), 3);
    w->version_combo()->setCurrentIndex(1);
    w->search_method_combo()->setCurrentIndex(1); // runs a search
    QCOMPARE(w->search_method_combo()->currentIndex(), 1);

    QTRY_COMPARE(w->listing()->kind(), Listing::Kind::Search); // its rows took the focus
    // The focus is put back in the field so that the switch to the wide layout is also tested with
    // the field focused.
    field->setFocus();
    // The same pause as in open_window(), for the resize guard to lapse before the next resize.
    QTest::qWait(60);
    w->resize(900, 700);
    QTRY_VERIFY(!w->is_vertical_layout());
    QTRY_VERIFY(on_one_row());
    QVERIFY(field->hasFocus());
    // The choices made in the narrow layout must hold in the wide one: surah index 2, script index
    // 1 and method index 1, with the typed text unchanged.
    QCOMPARE(w->surah_combo()->currentIndex(), 2);
    QCOMPARE(w->version_combo()->currentIndex(), 1);
    QCOMPARE(w->search_method_combo()->currentIndex(), 1);
    QCOMPARE(w->get_current_version(), QStringLiteral("simplified"));
    QCOMPARE(w->search_input()->text(), QStringLiteral("رحمن"));
}

void TestMainWindow::permanent_status_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("occurrences");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("shown");

    // Three cases of one label: with occurrences it has two parts, with zero occurrences the
    // second part is left out, and extra text takes the place of the occurrences even when there
    // are some.
    QTest::newRow("occurrences") << 5 << 12 << QString()
                                 << QStringLiteral("5 نتائج،  تكررت 12 مرة");
    QTest::newRow("count alone") << 5 << 0 << QString() << QStringLiteral("5 نتائج");
    QTest::newRow("extra text hides occurrences")
        << 5 << 12 << QStringLiteral("playing") << QStringLiteral("5 نتائج، playing");
}

void TestMainWindow::permanent_status()
{
    QFETCH(int, count);
    QFETCH(int, occurrences);
    QFETCH(QString, extra);
    QFETCH(QString, shown);
    const auto w = open_window();
    QVERIFY(w);
    w->set_result_counts(count, occurrences);
    w->set_status_msg(extra);
    QCOMPARE(w->result_count_label()->text(), shown);
    // An empty style sheet tells the permanent text from a message, which has a background colour
    // of its own.
    QCOMPARE(w->result_count_label()->styleSheet(), QString());
}

void TestMainWindow::message_timing()
{
    const auto w = open_window();
    QVERIFY(w);
    QLabel *label = w->result_count_label();

    // A message without timer is not ended by the timer of the one it replaced.
    w->showMessage(QStringLiteral("first"), 100);
    // No kind was given, so this is the look of the default one.
    QCOMPARE(label->styleSheet(), QStringLiteral("background: #4CAF50; color: black;"));
    w->showMessage(QStringLiteral("stays"), 0, MessageKind::Info);
    QCOMPARE(label->styleSheet(), QStringLiteral("background: #2196F3; color: white;"));
    // Well past the 100 ms of the first message: if its timer were still running, it would have
    // ended the second message by now.
    QTest::qWait(250);
    QCOMPARE(label->text(), QStringLiteral("stays"));
    QVERIFY(w->status_line()->message_active());

    // Extra status text set under a message does not show, and is gone when the message ends.
    w->showMessage(QStringLiteral("timed"), 100, MessageKind::Error);
    w->set_status_msg(QStringLiteral("extra"));
    QCOMPARE(label->text(), QStringLiteral("timed"));
    QTRY_VERIFY(!w->status_line()->message_active());
    QCOMPARE(w->status_msg(), QString());
    // Back to the count of the first surah. The extra text was dropped with the message, otherwise
    // the label would read "7 نتائج، extra".
    QCOMPARE(label->text(), QStringLiteral("7 نتائج"));
    QCOMPARE(label->styleSheet(), QString());

    // A negative timeout keeps the message, in black text.
    w->showMessage(QStringLiteral("kept"), -1);
    QTest::qWait(150);
    QCOMPARE(label->text(), QStringLiteral("kept"));
}

// One count, of the listed verses without the pinned rows, as soon as a list is there: no
// messages while the rows are revealed in steps, and a message of an earlier action (a search
// under way, a refusal) ends with the new list.
void TestMainWindow::one_count_as_soon_as_the_list_is_ready()
{
    // Two pinned rows make a list of 62 rows, so a label that counted rows instead of verses would
    // be noticed.
    m_fixture->set_pinned({{2, 5}, {1, 2}});
    const auto w = open_window();
    QVERIFY(w);
    QLabel *label = w->result_count_label();
    // The label's text and style at each moment looked at, joined by a bar. An entry with nothing
    // after the bar was taken while no message was showing.
    QStringList seen;
    const auto look = [&] { seen << label->text() + QLatin1Char('|') + label->styleSheet(); };
    QObject::connect(w->model(), &QAbstractItemModel::rowsInserted, label, look);
    QObject::connect(w->model(), &QuranListModel::loading_complete, label, look);
    w->surah_combo()->setCurrentIndex(1); // 60 verses, revealed in two steps
    look();
    // At least three looks: the direct call, the rows inserted by the second step, and
    // loading_complete.
    QTRY_VERIFY(seen.size() >= 3);
    QTest::qWait(100);
    QCOMPARE(seen.first(), QStringLiteral("60 نتائج|"));
    // Every entry equals the first, so neither the second step nor the end of loading changed the
    // label.
    QCOMPARE(seen.count(seen.first()), seen.size());

    // The search's count replaces "Searching..." the moment its rows are listed.
    w->search_input()->setText(QStringLiteral("الله"));
    w->search();
    // Checked before control returns to the event loop, where the result of the search would
    // arrive and replace the message.
    QCOMPARE(label->text(), QStringLiteral("Searching..."));
    QTRY_VERIFY(w->listing()->kind() == Listing::Kind::Search);
    QCOMPARE(label->text(), QStringLiteral("4 نتائج،  تكررت 4 مرة"));
    QVERIFY(!w->status_line()->message_active());

    // A refusal stays until the next list.
    w->list_division(DivisionKind::Page, 604);
    // 604 is the last page, so the step forward is refused. The refusal has no time limit to wait
    // for here; the next division listed has to remove it.
    w->next_page();
    QCOMPARE(label->text(), QStringLiteral("هذه آخر صفحة"));
    QVERIFY(label->styleSheet().contains(QStringLiteral("red")));
    w->list_division(DivisionKind::Page, 3);
    QCOMPARE(label->text(), QStringLiteral("الصفحة 3: 11 آية"));
    QCOMPARE(label->styleSheet(), QString());
}

void TestMainWindow::refusals_data()
{
    QTest::addColumn<QString>("before"); // a query run with the Text method first, if any
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty text search")
        << QString() << 0 << QString() << QStringLiteral("Please enter a search query");
    // The text search replaces the first surah's listing, so "!" has no surah to look in. Without
    // that earlier search surah 1 would be loaded and the query accepted.
    QTest::newRow("! after a text search")
        << QStringLiteral("الله") << 0 << QStringLiteral("!الله")
        << QStringLiteral("No surah currently loaded. Please load a surah first.");
    // Method 1 is the surah method, for which "?" is refused even though a surah is listed.
    QTest::newRow("? with the surah method")
        << QString() << 1 << QStringLiteral("?2")
        << QStringLiteral("Surah search tokens (! and ?) only work with Text search method");
}

void TestMainWindow::refusals()
{
    QFETCH(QString, before);
    QFETCH(int, method);
    QFETCH(QString, query);
    QFETCH(QString, message);
    const auto w = open_window();
    QVERIFY(w);
    if (!before.isEmpty()) {
        w->search_input()->setText(before);
        w->search();
        // The refusal depends on what is listed, so the earlier search must have arrived before
        // the query is tried.
        QTRY_VERIFY(w->listing() && !w->listing()->is_surah());
    }
    {
        // Choosing a method normally runs a search at once. With the signals blocked, the only
        // search asked for is the one below.
        const QSignalBlocker blocker(w->search_method_combo());
        w->search_method_combo()->setCurrentIndex(method);
    }
    const QStringList rows = model_refs(*w);
    // The generation moves on with each search started. Together with the rows it shows that a
    // refused query neither starts a worker nor touches the list.
    const quint64 generation = w->search_generation();
    w->search_input()->setText(query);
    w->search();
    QCOMPARE(w->result_count_label()->text(), message);
    QCOMPARE(w->result_count_label()->styleSheet(),
             QStringLiteral("background: red; color: black;"));
    QCOMPARE(w->search_generation(), generation);
    QCOMPARE(model_refs(*w), rows);
}

void TestMainWindow::pinned_rows_on_top_and_counts()
{
    // None of these three contains the word searched for, so the list has 3 pinned and 4 found
    // rows, 7 in all, with no verse in both groups.
    m_fixture->set_pinned({{2, 5}, {1, 2}, {3, 1}});
    const auto w = open_window();
    QVERIFY(w);
    w->search_input()->setText(QStringLiteral("الله"));
    w->search();
    QTRY_VERIFY(w->listing() && w->listing()->kind() == Listing::Kind::Search);

    const VerseResults &rows = w->model()->results();
    QCOMPARE(rows.size(), 7);
    QStringList pinned;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(rows.at(i).is_pinned);
        QVERIFY(!rows.at(i).text_uthmani.contains(QLatin1Char('<'))); // plain, not highlighted
        pinned << ref(rows.at(i));
    }
    // Sorted first: the test demands that the three come before the results, not in which order
    // they stand among themselves.
    pinned.sort();
    QCOMPARE(pinned, (QStringList{"1:2", "2:5", "3:1"}));
    QCOMPARE(model_refs(*w).mid(3), (QStringList{"1:1", "1:5", "2:3", "2:10"}));
    for (int i = 3; i < 7; ++i)
        QVERIFY(!rows.at(i).is_pinned);
    // The counts leave the pinned rows out: 4 verses found, not the 7 rows listed.
    QCOMPARE(w->results_count_int(), 4);
    QCOMPARE(w->total_occurrences(), 4);
    // The first result is current, with the pinned rows above it in view.
    QCOMPARE(w->results_view()->currentIndex().row(), 3);
    // The row at the top left corner is row 0, so making row 3 current has not scrolled the pinned
    // rows away.
    QCOMPARE(w->results_view()->indexAt(QPoint(1, 1)).row(), 0);
    // The latest query is first in the history; value() gives an empty string instead of failing
    // if the history has no entry.
    QCOMPARE(w->search_input()->history().value(0), QStringLiteral("الله"));
    // Once "Searching..." ends, the count and the occurrences show.
    QTRY_COMPARE_WITH_TIMEOUT(w->result_count_label()->text(),
                              QStringLiteral("4 نتائج،  تكررت 4 مرة"), 3000);

    // The search is kept for its statistics with each found verse's occurrences, the pinned
    // rows left out; a surah listed after it is no search.
    const std::optional<ListedSearch> &listed = w->statistics_commands()->listed();
    // Checked before the optional is dereferenced in the lines that follow.
    QVERIFY(listed);
    QCOMPARE(listed->query, QStringLiteral("الله"));
    QStringList found;
    int occurrences = 0;
    for (const FoundVerse &verse : listed->found) {
        found << QStringLiteral("%1:%2").arg(verse.surah).arg(verse.ayah);
        occurrences += verse.occurrences;
    }
    QCOMPARE(found, (QStringList{"1:1", "1:5", "2:3", "2:10"}));
    QCOMPARE(occurrences, 4);
    w->handle_surah_selection(1);
    QVERIFY(!w->statistics_commands()->listed());
}

void TestMainWindow::listing_after_search_shows_count_alone()
{
    const auto w = open_window();
    QVERIFY(w);
    w->search_input()->setText(QStringLiteral("الله"));
    w->search();
    QTRY_VERIFY(w->listing() && !w->listing()->is_surah());
    w->surah_combo()->setCurrentIndex(2);
    QTRY_VERIFY(!w->status_line()->message_active());
    // Surah 3 has three verses here. Occurrences left over from the search would add a second part
    // to the label.
    QCOMPARE(w->result_count_label()->text(), QStringLiteral("3 نتائج"));
}

void TestMainWindow::newer_search_wins()
{
    const auto w = open_window();
    QVERIFY(w);
    w->search_input()->setText(QStringLiteral("الحمد"));
    w->search();
    w->search_input()->setText(QStringLiteral("الرحمن"));
    w->search();
    // Both workers still exist as children of the window, because no events have been handled
    // since the two calls to search().
    const QList<SearchWorker *> workers = w->findChildren<SearchWorker *>();
    QCOMPARE(workers.size(), 2);
    // The older worker delivering after the newer request was made changes nothing.
    VerseResult stale;
    stale.surah = 3;
    stale.ayah = 3;
    // Plays the older worker's delivery by hand, so the order does not depend on thread timing. If
    // it were accepted, the list would hold 3:3 and the total would be 99.
    emit workers.first()->results_ready(SearchMethod::Text, {stale}, 99, {99});
    // The workers are gone from the window once they have finished, so an empty list means that
    // both real deliveries are over as well.
    QTRY_VERIFY(w->findChildren<SearchWorker *>().isEmpty());
    QCOMPARE(model_refs(*w), (QStringList{"1:1", "1:5"}));
    QCOMPARE(w->total_occurrences(), 2);
    QCOMPARE(w->listing()->query(), QStringLiteral("الرحمن"));
}

void TestMainWindow::jump_scrolls_to_the_verse_not_its_pinned_copy()
{
    // The pinned copy puts 2:55 in the list twice, at row 0 and at its own place in the surah.
    m_fixture->set_pinned({{2, 55}});
    const auto w = open_window(1000);
    QVERIFY(w);
    QCOMPARE(w->surah_combo()->currentIndex(), 0);
    w->load_surah_from_current_ayah(2, 55);
    // The verse wanted is at row 55, beyond the 50 rows present at first, so the jump cannot be
    // made yet and is kept in pending_scroll() until the later batches bring the row.
    QCOMPARE(w->model()->rowCount(), 50); // the rest comes in timed batches
    QTRY_VERIFY(!w->pending_scroll().has_value());

    const QModelIndex current = w->results_view()->currentIndex();
    QCOMPARE(current.row(), 55); // after the one pinned row
    const VerseResult row = current.data(Qt::UserRole).value<VerseResult>();
    QCOMPARE(ref(row), QStringLiteral("2:55"));
    QVERIFY(!row.is_pinned);
    // Exactly one row is selected: neither the pinned copy nor the row that was current before may
    // stay in the selection.
    QCOMPARE(w->results_view()->selectionModel()->selectedIndexes(), QModelIndexList{current});
    const QRect shown = w->results_view()->visualRect(current);
    // The middle of the row is tested, so a row that is partly cut off at an edge still counts as
    // shown.
    QVERIFY(w->results_view()->viewport()->rect().contains(shown.center()));

    // The combo stays: "!" searches the surah shown, "?" the surah chosen, Ctrl+M goes back.
    QCOMPARE(w->surah_combo()->currentIndex(), 0);
    QCOMPARE(w->listing()->surah(), 2);
    w->search_input()->setText(QStringLiteral("!الله"));
    w->search();
    QTRY_VERIFY(!w->listing()->is_surah());
    // The pinned 2:55 comes first, then the matches of surah 2 alone. Had "!" followed the combo,
    // which still stands on surah 1, they would be 1:1 and 1:5.
    QCOMPARE(model_refs(*w), (QStringList{"2:55", "2:3", "2:10"}));
    w->backto_current_surah();
    QCOMPARE(w->listing()->surah(), 1);
    w->search_input()->setText(QStringLiteral("?الله"));
    w->search();
    QTRY_VERIFY(!w->listing()->is_surah());
    // Here "?" follows the combo's surah, 1, and the matches of surah 2 are absent.
    QCOMPARE(model_refs(*w), (QStringList{"2:55", "1:1", "1:5"}));
}

void TestMainWindow::noted_verses_carry_the_bullet()
{
    m_fixture->set_pinned({{2, 3}});
    // The note is written before the window opens, so it is there when the window lists the surah.
    DbManager(m_fixture->data_folder()).add_note(2, 3, QStringLiteral("ملاحظة"));
    const auto w = open_window();
    QVERIFY(w);
    w->surah_combo()->setCurrentIndex(1);
    const VerseResults &rows = w->model()->results();
    const QString bullet = QStringLiteral("<span style='font-size:32px;'>•</span> ");
    // With one pinned row verse 2:3 appears at row 0 as the pinned copy and at row 3 in its own
    // place, while row 2 is 2:2, which has no note.
    QVERIFY(rows.at(0).is_pinned);
    QVERIFY(!rows.at(0).text_uthmani.contains(bullet));
    QVERIFY(rows.at(3).text_uthmani.startsWith(bullet));
    // Both scripts carry the mark, so switching the script does not lose it.
    QVERIFY(rows.at(3).text_simplified.startsWith(bullet));
    QVERIFY(!rows.at(2).text_uthmani.contains(bullet));
    // The permanent word is marked by the corpus even with highlighting off.
    QVERIFY(!w->highlight_action()->isChecked());
    QVERIFY(rows.at(3).text_simplified.contains(QStringLiteral("<span")));
}

void TestMainWindow::keys_switch_method_and_version()
{
    const auto w = open_window();
    QVERIFY(w);
    // Keyboard shortcuts work only in the active window, so the key clicks below need it active
    // first.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));

    w->search_input()->setText(QStringLiteral("الله"));
    w->search_input()->setFocus();
    QTest::keyClick(w->search_input(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(w->get_current_search_method(), SearchMethod::Surah);
    QTRY_VERIFY(w->listing() && w->listing()->method() == SearchMethod::Surah);
    QCOMPARE(w->model()->rowCount(), 7); // "الله" is not a number: surah 1
    // The text stays selected after the search, so the next thing typed replaces it.
    QCOMPARE(w->search_input()->selectedText(), QStringLiteral("الله"));

    // The method is already "Surah": no search runs.
    const quint64 generation = w->search_generation();
    QTest::keyClick(w->search_input(), Qt::Key_W, Qt::ControlModifier);
    // The generation would have moved on at the call to start a search, so no waiting is needed to
    // see that none began.
    QCOMPARE(w->search_generation(), generation);
    QVERIFY(w->search_input()->hasFocus());

    // Escape in the field switches the script; editing keys stay with the field.
    QTest::keyClick(w->search_input(), Qt::Key_Escape);
    QCOMPARE(w->get_current_version(), QStringLiteral("simplified"));
    QCOMPARE(w->delegate()->version(), QStringLiteral("simplified"));
    w->search_input()->setText(QStringLiteral("ab"));
    // Moves the cursor to the end without selecting. Backspace then deletes the b and Left only
    // moves the cursor, though outside the field these keys return from the detail view and step
    // through the surahs.
    w->search_input()->end(false);
    QTest::keyClick(w->search_input(), Qt::Key_Backspace);
    QTest::keyClick(w->search_input(), Qt::Key_Left);
    QCOMPARE(w->search_input()->text(), QStringLiteral("a"));
    QCOMPARE(w->surah_combo()->currentIndex(), 0);

    QTest::keyClick(w->search_input(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w->get_current_search_method(), SearchMethod::Text);
    QTest::keyClick(w->search_input(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    // The third way into a method: the key chooses the entry with the range, whatever the field
    // holds.
    QCOMPARE(w->get_current_search_method(), SearchMethod::SurahRange);

    // Right in the list steps to the next surah; Ctrl+1 back to the first.
    w->results_view()->setFocus();
    QTest::keyClick(w->results_view(), Qt::Key_Right);
    QCOMPARE(w->listing()->surah(), 2);
    QTest::keyClick(w->results_view(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(w->listing()->surah(), 1);
    QCOMPARE(w->surah_combo()->currentIndex(), 0);
}

// A translated interface renames every entry of the method and script combos: the keys, the
// searches and the script still follow the ids the entries carry.
void TestMainWindow::decisions_follow_the_id_not_the_label()
{
    const auto w = open_window();
    QVERIFY(w);
    // One name for each entry of the combo, in the order of the entries; the count is compared
    // below so that no entry keeps its English label.
    const QStringList methods{QStringLiteral("نص"), QStringLiteral("سورة"),
                              QStringLiteral("سورة وآيات"), QStringLiteral("ترجمة")};
    const QStringList scripts{QStringLiteral("الرسم العثماني"), QStringLiteral("الإملائي")};
    QComboBox *method_combo = w->search_method_combo();
    QCOMPARE(method_combo->count(), methods.size());
    for (int i = 0; i < methods.size(); ++i)
        method_combo->setItemText(i, methods.at(i));
    for (int i = 0; i < scripts.size(); ++i)
        w->version_combo()->setItemText(i, scripts.at(i));
    // The rename alone changes nothing: the version is read from the entry's data, not from its
    // text.
    QCOMPARE(w->get_current_version(), QStringLiteral("uthmani"));
    w->toggle_version();
    QCOMPARE(w->get_current_version(), QStringLiteral("simplified"));
    QCOMPARE(w->delegate()->version(), QStringLiteral("simplified"));

    // Ctrl+W chooses the Surah method and lists the surah typed.
    w->search_input()->setText(QStringLiteral("2"));
    w->handle_ctrlw();
    QCOMPARE(w->get_current_search_method(), SearchMethod::Surah);
    QCOMPARE(w->search_method_combo()->currentText(), methods.at(1));
    QTRY_VERIFY(w->listing()->kind() == Listing::Kind::Search
                && w->listing()->method() == SearchMethod::Surah);
    QCOMPARE(model_refs(*w).first(), QStringLiteral("2:1"));
    // Listing a surah finds no words, so its total is zero, although the kind of the listing is a
    // search.
    QCOMPARE(w->total_occurrences(), 0);

    // Ctrl+Shift+F and Enter search the words, counting their occurrences.
    w->handle_ctrlsf();
    QCOMPARE(w->get_current_search_method(), SearchMethod::Text);
    w->search_input()->setText(QStringLiteral("الله"));
    w->search();
    QTRY_VERIFY(w->listing()->method() == SearchMethod::Text);
    // The engine is asked directly, and its answer is the measure for the window's rows and total.
    // With nothing pinned the two lists must agree verse by verse and in the same order.
    const SearchEngine::SearchResult expected
        = w->search_engine()->search_verses(QStringLiteral("الله"));
    // Without this check two empty lists would compare equal and the test would prove nothing.
    QVERIFY(!expected.rows.isEmpty());
    QTRY_COMPARE(w->total_occurrences(), int(expected.total));
    QStringList found;
    for (const VerseResult &row : expected.rows)
        found << ref(row);
    QCOMPARE(model_refs(*w), found);
}

void TestMainWindow::detail_view_opens_and_closes()
{
    const auto w = open_window();
    QVERIFY(w);
    QVERIFY(!w->detail_view()->isVisible());
    const QModelIndex third = w->model()->index(2);
    w->results_view()->setCurrentIndex(third);
    // Emits the signal the view gives when a row is activated, so the test does not depend on the
    // platform's choice of key or click.
    emit w->results_view()->activated(third);
    QVERIFY(w->detail_view()->isVisible());
    QVERIFY(!w->results_view()->isVisible());
    // Row 2 of the first surah is its third verse, since nothing is pinned.
    QCOMPARE(ref(*w->current_detail_result()), QStringLiteral("1:3"));
    QVERIFY(w->detail_view()->text_browser->toPlainText().contains(
        QStringLiteral("الحمد لرب العالمين 7")));

    // Escape renders the verses again in the other script, in place.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->toggle_version();
    QVERIFY(w->detail_view()->isVisible());

    // While the note is edited Backspace keeps the view; otherwise it returns to the list.
    w->detail_view()->notes_widget->edit_checkbox->setChecked(true);
    w->handle_backspace();
    QVERIFY(w->detail_view()->isVisible());
    w->detail_view()->notes_widget->edit_checkbox->setChecked(false);
    w->handle_backspace();
    QVERIFY(!w->detail_view()->isVisible());
    QVERIFY(w->results_view()->isVisible());
    // The list comes back with the verse that was open as its current row.
    QTRY_COMPARE(w->results_view()->currentIndex().row(), 2);

    // Listing a surah closes the view as well.
    emit w->results_view()->activated(third);
    w->surah_combo()->setCurrentIndex(1);
    QVERIFY(!w->detail_view()->isVisible());
}

void TestMainWindow::key_table_and_about()
{
    const auto w = open_window();
    QVERIFY(w);
    // Two shortcuts on one key are ambiguous in Qt and neither fires.
    QStringList bound;
    for (const MainWindow::KeyBinding &binding : MainWindow::window_key_table()) {
        // The round trip through QKeySequence gives each key one normal spelling, so it can be
        // compared with the keys of the shortcuts and actions. An entry Qt cannot read gives an
        // empty string.
        const QString key = QKeySequence(binding.keys).toString();
        QVERIFY2(!key.isEmpty(), qPrintable(binding.keys));
        if (binding.function)
            bound << key;
    }
    QStringList created;
    for (const QShortcut *shortcut : w->findChildren<QShortcut *>())
        created << shortcut->key().toString();
    // Menu actions count too: a key held by both an action and a QShortcut of the window is as
    // ambiguous as one held by two shortcuts.
    for (const QAction *action : w->findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts())
            created << key.toString();
    }
    // A set drops repeats, so a key bound twice makes it smaller than the list: Ctrl+G, Ctrl+G and
    // F1 give 3 against 2.
    QCOMPARE(created.size(), QSet<QString>(created.begin(), created.end()).size());
    // Each key of the table that has a function must really have been created in the window.
    for (const QString &key : bound)
        QVERIFY2(created.contains(key), qPrintable(key));
    for (const char *menu_key : {"Ctrl+D", "Ctrl+E", "Ctrl+Shift+A", "Ctrl+I", "Ctrl+Q"})
        QVERIFY(created.contains(QString::fromLatin1(menu_key)));
    // Commands a reader looks for in the menu are there, with their keys.
    const QMenu *menu = w->menuBar()->actions().value(0)->menu();
    QVERIFY(menu);
    // The command is the object name of its action. One action may have several keys, so
    // show_help_dialog is looked up twice, with Ctrl+Shift+H and with F1.
    const QVector<QPair<const char *, const char *>> in_menu{
        {"open_go_to", "Ctrl+G"},
        {"configure_highlight_words", "Ctrl+Shift+L"},
        {"show_compact_help", "Ctrl+H"},
        {"show_help_dialog", "Ctrl+Shift+H"},
        {"show_help_dialog", "F1"}};
    for (const auto &[command, key] : in_menu) {
        const QAction *found = nullptr;
        for (const QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String(command))
                found = action;
        }
        QVERIFY2(found, command);
        QVERIFY2(found->shortcuts().contains(QKeySequence(QString::fromLatin1(key))), key);
    }

    // The maker's notice opens the About box.
    emit w->maker_label()->linkActivated(QStringLiteral("#about"));
    // Compares the whole list of prompts shown, so a second box, or one opened earlier in the
    // test, would fail it too.
    QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("About Nurvelo")});
}

void TestMainWindow::left_and_right_stop_at_the_ends()
{
    const auto w = open_window();
    QVERIFY(w);
    // Counts new listings. The surah number alone would not reveal a step at either end that
    // listed the same surah again.
    QSignalSpy listed(w->model(), &QAbstractItemModel::modelReset);
    w->navigate_surah_left();
    QCOMPARE(listed.count(), 0);
    w->surah_combo()->setCurrentIndex(2);
    // Forgets the listing caused by choosing the last surah, so that only the two steps after it
    // are counted.
    listed.clear();
    w->navigate_surah_right();
    QCOMPARE(listed.count(), 0);
    w->navigate_surah_left();
    QCOMPARE(w->listing()->surah(), 2);
    QCOMPARE(listed.count(), 1);
}

void TestMainWindow::clear_lists_the_first_surah()
{
    const auto w = open_window();
    QVERIFY(w);
    w->search_input()->setText(QStringLiteral("الله"));
    w->surah_combo()->setCurrentIndex(2);
    w->clear_search();
    QCOMPARE(w->surah_combo()->currentIndex(), 0);
    QCOMPARE(w->model()->rowCount(), 7);
    // The seven rows are on screen, yet listing() is empty after a clear: a caller must not take
    // rows in the model as proof that a listing is set.
    QVERIFY(!w->listing().has_value());
    QVERIFY(w->search_input()->text().isEmpty());

    // On the first surah already: an empty list and an empty count label.
    w->clear_search();
    // The combo stands on the first surah already, so this time the clear does not end in a new
    // listing and the model stays empty.
    QCOMPARE(w->model()->rowCount(), 0);
    QCOMPARE(w->result_count_label()->text(), QString());
}

void TestMainWindow::font_size_limits()
{
    const auto w = open_window();
    QVERIFY(w);
    QCOMPARE(w->delegate()->base_font_size(), 16);
    // A row is selected first, so that the check for an empty selection after the change of size
    // has something to show.
    w->results_view()->setCurrentIndex(w->model()->index(2));
    QSignalSpy resized(w->delegate(), &QAbstractItemDelegate::sizeHintChanged);
    w->increase_font_size();
    QCOMPARE(w->delegate()->base_font_size(), 17);
    QCOMPARE(w->result_count_label()->text(), QStringLiteral("Font size: 17"));
    // The view lays out its rows again on this signal; one step of the size must ask for it once.
    QCOMPARE(resized.count(), 1);
    QVERIFY(w->results_view()->selectionModel()->selectedIndexes().isEmpty());
    // Stored at the step itself, not on closing: this window is still open when the next one reads
    // the size.
    QCOMPARE(AppSettings().get_int(QStringLiteral("resultFontSize"), 0), 17);
    {
        // The window keeps the size; a new window starts from it.
        const auto again = open_window();
        QVERIFY(again);
        QCOMPARE(again->delegate()->base_font_size(), 17);
    }

    // Ctrl with the wheel steps the same way.
    QWheelEvent wheel(QPointF(10, 10), w->results_view()->viewport()->mapToGlobal(QPoint(10, 10)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    // Sent to the viewport, which receives the mouse and wheel events of a list view. An angle of
    // -120 is one notch towards the user, so the size goes from 17 back to 16.
    QApplication::sendEvent(w->results_view()->viewport(), &wheel);
    QCOMPARE(w->delegate()->base_font_size(), 16);

    // Ends the message left by the last step. Otherwise the checks below could not tell an old
    // message from one wrongly shown at a limit.
    w->revert_status_message();
    // Set on the delegate directly to reach the upper limit, 48, without stepping. A step beyond
    // it changes nothing and shows no message; the same holds below 10.
    w->delegate()->update_font_size(48);
    w->increase_font_size();
    QCOMPARE(w->delegate()->base_font_size(), 48);
    QVERIFY(!w->status_line()->message_active());
    w->delegate()->update_font_size(10);
    w->decrease_font_size();
    QCOMPARE(w->delegate()->base_font_size(), 10);
    QVERIFY(!w->status_line()->message_active());
}

void TestMainWindow::highlight_words_editor()
{
    const auto w = open_window();
    QVERIFY(w);
    // Spaces around the words and an empty entry between two commas: the words are trimmed and the
    // empty one is left out, which gives two words from three parts.
    UserPrompt::preset_text(QStringLiteral(" الرحمن , ,العالمين "));
    w->configure_highlight_words();
    QCOMPARE(w->highlight_words(), (QStringList{"الرحمن", "العالمين"}));
    QCOMPARE(AppSettings().get(QStringLiteral("highlightWords")).toString(),
             QStringLiteral("الرحمن,العالمين"));
    // The search runs again: with an empty field and "Text" it is refused.
    QCOMPARE(w->result_count_label()->text(), QStringLiteral("Please enter a search query"));

    // Two answers that must leave the words alone: a text of blanks only, and no answer at all,
    // which is what nullopt stands for.
    UserPrompt::preset_text(QStringLiteral("   "));
    w->configure_highlight_words();
    UserPrompt::preset_text(std::nullopt);
    w->configure_highlight_words();
    QCOMPARE(w->highlight_words(), (QStringList{"الرحمن", "العالمين"}));

    // Switching highlighting on with no words opens the editor first.
    w->set_highlight_words({});
    UserPrompt::preset_text(QStringLiteral("الله"));
    // The preset answer is taken by the editor that opens during this call, so the word must be
    // there as soon as setChecked() returns.
    w->highlight_action()->setChecked(true);
    QCOMPARE(w->highlight_words(), QStringList{QStringLiteral("الله")});
    QVERIFY(AppSettings().get_bool(QStringLiteral("highlightEnabled")));
}

namespace {

// Pixels of the list's rows that are (nearly) the given pure colour: the marks of a search.
int pixels_like(QListView *view, const QColor &colour)
{
    // grab() paints the viewport at the moment of the call, so the image has the current colours
    // without waiting for a paint event.
    const QImage image = view->viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may differ by up to 39, to allow for smoothed edges. For yellow, 255,
            // 255, 0, a pixel of 230, 230, 20 counts and one of 200, 200, 0 does not.
            if (qAbs(pixel.red() - colour.red()) < 40 && qAbs(pixel.green() - colour.green()) < 40
                && qAbs(pixel.blue() - colour.blue()) < 40)
                ++count;
        }
    }
    return count;
}

} // namespace

void TestMainWindow::theme_switch_recolours_the_listed_marks()
{
    const auto w = open_window();
    QVERIFY(w);
    w->theme_action()->setChecked(true);
    w->search_input()->setText(QStringLiteral("الله"));
    w->search();
    QTRY_VERIFY(w->listing() && w->listing()->kind() == Listing::Kind::Search);
    const QColor yellow(0xff, 0xff, 0x00);
    const QColor red(0xff, 0x00, 0x00);
    QTRY_VERIFY(pixels_like(w->results_view(), yellow) > 0);
    // Also shows that nothing else in the list is painted in this colour, so the red found later
    // can only come from the marks.
    QCOMPARE(pixels_like(w->results_view(), red), 0);
    // The stored text of every row with its markup, taken before and after the switch to see
    // whether the rows themselves were rewritten.
    const auto texts = [&] {
        QStringList out;
        for (const VerseResult &row : w->model()->results())
            out << row.text_uthmani;
        return out;
    };
    const QStringList listed = texts();

    // The rows already listed take the light theme's marks at once, without a new search.
    w->theme_action()->setChecked(false);
    // No waiting here: the new colours must be painted by the time setChecked() returns.
    QCOMPARE(pixels_like(w->results_view(), yellow), 0);
    QVERIFY(pixels_like(w->results_view(), red) > 0);
    // The texts are the same as before, so the colour is chosen when a row is painted and is not
    // part of the stored rows.
    QCOMPARE(texts(), listed);

    // And back.
    w->theme_action()->setChecked(true);
    QVERIFY(pixels_like(w->results_view(), yellow) > 0);
    QCOMPARE(pixels_like(w->results_view(), red), 0);
}

void TestMainWindow::theme_and_its_menu_entry_follow_each_other()
{
    const auto w = open_window();
    QVERIFY(w);
    QSignalSpy changed(w->theme(), &Theme::changed);
    // First from the theme to the menu entry, then with trigger() from the entry to the theme.
    // Each side updates the other, so a change must not run back and forth.
    w->theme()->set_dark(true);
    QVERIFY(w->theme_action()->isChecked());
    QVERIFY(w->styleSheet().contains(QStringLiteral("#333333")));
    QVERIFY(w->delegate()->is_dark());
    w->theme_action()->trigger();
    QVERIFY(!w->theme()->dark());
    QVERIFY(!w->delegate()->is_dark());
    // Setting what is already set says nothing, and the entry stays as it is.
    w->theme()->set_dark(false);
    QVERIFY(!w->theme_action()->isChecked());
    // One signal for the switch to dark and one for the switch back. The call that set the same
    // value again added none.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
}

void TestMainWindow::theme_and_state_survive_a_restart()
{
    {
        // The inner block destroys the first window before the second is opened, as in a real
        // restart.
        const auto w = open_window();
        QVERIFY(w);
        w->theme_action()->setChecked(true);
        QVERIFY(w->styleSheet().contains(QStringLiteral("#333333")));
        QVERIFY(w->styleSheet().contains(QStringLiteral("#1e1e1e")));
        QVERIFY(w->delegate()->is_dark());
        QVERIFY(AppSettings().get_bool(QStringLiteral("darkMode")));
        w->theme_action()->setChecked(false);
        QVERIFY(!w->styleSheet().contains(QStringLiteral("#333333")));
        QVERIFY(w->styleSheet().contains(QStringLiteral("#cccccc")));
        QVERIFY(!w->delegate()->is_dark());

        // From here on the state to be found again is set, each value different from its default.
        w->theme_action()->setChecked(true);
        w->version_combo()->setCurrentIndex(1);
        w->surah_combo()->setCurrentIndex(1);
        w->increase_font_size();
        // The default list of words is not empty, so switching highlighting on does not open the
        // editor.
        w->highlight_action()->setChecked(true);
        w->close();
    }
    const auto w = open_window();
    QVERIFY(w);
    QVERIFY(w->theme_action()->isChecked());
    QVERIFY(w->delegate()->is_dark());
    QVERIFY(w->highlight_action()->isChecked());
    QCOMPARE(w->delegate()->base_font_size(), 17);
    QCOMPARE(w->version_combo()->currentIndex(), 1);
    QCOMPARE(w->delegate()->version(), QStringLiteral("simplified"));
    QCOMPARE(w->surah_combo()->currentIndex(), 1);
    // The picker's index counts from 0 and surahs from 1, so index 1 is surah 2.
    QCOMPARE(w->listing()->surah(), 2);

    // Values of the wrong type in the store fall back to the defaults.
    w->close();
    // Written after the window is closed, so that nothing it saves on closing can replace these
    // values.
    AppSettings settings;
    settings.set(QStringLiteral("surahIndex"), QStringLiteral("many"));
    // A number of the right type but outside the combo, which has two scripts; it falls back to
    // index 0 like the others.
    settings.set(QStringLiteral("versionIndex"), 7);
    settings.set(QStringLiteral("resultFontSize"), QStringLiteral("huge"));
    settings.set(QStringLiteral("geometry"), QStringLiteral("not a geometry"));
    settings.set(QStringLiteral("searchHistory"), 42);
    const auto again = open_window();
    QVERIFY(again);
    QCOMPARE(again->surah_combo()->currentIndex(), 0);
    QCOMPARE(again->version_combo()->currentIndex(), 0);
    QCOMPARE(again->delegate()->base_font_size(), 16);
}

// A restart opens where the reader was: the surah last listed, however it was listed (here
// with Ctrl+J from a search, which leaves the picker alone), with the verse that was at the
// top of the list at the top again.
void TestMainWindow::reading_place_survives_a_restart()
{
    // The verse at the top left corner of the list, or 0 when no row is there. No verse has the
    // number 0, so a QTRY comparison goes on waiting while the list is empty.
    const auto top_ayah = [](MainWindow &w) {
        const QModelIndex top = w.results_view()->indexAt(QPoint(1, 1));
        return top.isValid() ? w.model()->row_at(top.row()).ayah : 0;
    };
    {
        const auto w = open_window();
        QVERIFY(w);
        w->search_input()->setText(QStringLiteral("آية"));
        w->search();
        // The jump starts from a search, so the surah it lists was never chosen in the picker.
        QTRY_COMPARE(w->listing()->kind(), Listing::Kind::Search);
        w->load_and_show_ayah(2, 40);
        QTRY_COMPARE(w->listing()->surah(), 2);
        QTRY_VERIFY(!w->pending_scroll().has_value()); // 2:40 found and centred
        QCOMPARE(w->current_result()->ayah, 40);
        const QModelIndex thirtieth = w->model()->index(29);
        QCOMPARE(w->model()->row_at(29).ayah, 30);
        // The reader scrolls: the list stops holding 2:40 in its middle.
        w->results_view()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        w->results_view()->scrollTo(thirtieth, QAbstractItemView::PositionAtTop);
        // Waits until the view has really moved, since the place to be kept is read from what is
        // at the top.
        QTRY_COMPARE(top_ayah(*w), 30);
        // A search afterwards does not move the place.
        w->search_input()->setText(QStringLiteral("الله"));
        w->search();
        QTRY_COMPARE(w->listing()->kind(), Listing::Kind::Search);
        // The picker still stands on surah 1, so the surah 2 found after the restart cannot have
        // come from it.
        QCOMPARE(w->surah_combo()->currentIndex(), 0);
        w->close();
    }
    const auto w = open_window();
    QVERIFY(w);
    QTRY_VERIFY(w->listing() && w->listing()->surah() == 2);
    QTRY_COMPARE(top_ayah(*w), 30);
    // The verse at the top has become the current one too, in place of 2:40, which was current
    // before the restart.
    QCOMPARE(w->current_result()->ayah, 30);
}

// "18" searched with the Surah method lists al-Kahf as the picker would: the place kept is
// there, not on the surah the picker still shows.
void TestMainWindow::a_surah_listed_by_a_search_is_the_reading_place()
{
    const auto top_ayah = [](MainWindow &w) {
        const QModelIndex top = w.results_view()->indexAt(QPoint(1, 1));
        return top.isValid() ? w.model()->row_at(top.row()).ayah : 0;
    };
    {
        const auto w = open_window();
        QVERIFY(w);
        w->search_input()->setText(QStringLiteral("2"));
        w->handle_ctrlw(); // the Surah method, which lists at once
        QCOMPARE(w->get_current_search_method(), SearchMethod::Surah);
        // The rows come in steps. Enough of them must be present for row 19 to exist and for the
        // list below it to be long enough to bring it to the top.
        QTRY_VERIFY(w->listing()->kind() == Listing::Kind::Search && w->model()->rowCount() >= 30);
        w->results_view()->scrollTo(w->model()->index(19), QAbstractItemView::PositionAtTop);
        QTRY_COMPARE(top_ayah(*w), 20);
        // The search has not moved the picker, so a place taken from it would be surah 1.
        QCOMPARE(w->surah_combo()->currentIndex(), 0);
        w->close();
    }
    const auto w = open_window();
    QVERIFY(w);
    QTRY_VERIFY(w->listing() && w->listing()->surah() == 2);
    // Row 19 was verse 20, and the second window must show it at the top, although it lists the
    // surah on opening and not through a search.
    QTRY_COMPARE(top_ayah(*w), 20);
}

// The 2:5–7 and 2:9 of the course commands, from the keyboard: Insert takes the current row
// into the selection (or out of it) and moves on; Ctrl+Down moves without touching it.
void TestMainWindow::verses_far_apart_are_selected_from_the_keyboard()
{
    const auto w = open_window();
    QVERIFY(w);
    w->surah_combo()->setCurrentIndex(1);
    QTRY_VERIFY(w->model()->rowCount() >= 10);
    w->results_view()->setFocus();
    // Row 3 is 2:4, so the Down key that follows moves to 2:5 and selects it.
    w->results_view()->setCurrentIndex(w->model()->index(3));
    QTest::keyClick(w->results_view(), Qt::Key_Down); // 2:5, selected as the cursor
    QCOMPARE(w->current_result()->ayah, 5);
    // 2:5 is selected already, and the first Insert keeps it instead of taking it out. The three
    // presses choose 5, 6 and 7 and leave the cursor on 8.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w->results_view(), Qt::Key_Insert);
    // Moves from 8 to 9 without selecting either, so 8 stays out and the next Insert takes 9.
    QTest::keyClick(w->results_view(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(w->results_view(), Qt::Key_Insert);
    const auto selected_ayahs = [&] {
        QList<int> ayahs;
        for (const QModelIndex &index : w->results_view()->selectionModel()->selectedIndexes())
            ayahs << w->model()->row_at(index.row()).ayah;
        // The selection model does not promise the order of the rows, so they are sorted before
        // the comparison.
        std::sort(ayahs.begin(), ayahs.end());
        return ayahs;
    };
    QCOMPARE(selected_ayahs(), (QList<int>{5, 6, 7, 9}));
    // Insert again on a chosen verse takes it out.
    w->results_view()->selectionModel()->setCurrentIndex(w->model()->index(5),
                                                         QItemSelectionModel::NoUpdate);
    // Row 5 is 2:6. NoUpdate moved only the cursor there, so the selection was still 5, 6, 7 and 9
    // when this key took 6 out.
    QTest::keyClick(w->results_view(), Qt::Key_Insert);
    QCOMPARE(selected_ayahs(), (QList<int>{5, 7, 9}));
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
