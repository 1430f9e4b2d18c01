// The window on the reading session: what is listed is the session's, the reader's current row
// and selection reach it from the list (in the order chosen), what others set there moves the
// list without the list writing it back, the script picker and the recitation go through it, and a
// search still running gives way to whatever is listed after it.
#include "../ui/ui_fixture.h"
#include "models/quran_model.h"
#include "views/reading/reading_session.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <algorithm>

using Origin = ReadingSession::Origin;

namespace {

QStringList selected_refs(const MainWindow &w)
{
    QModelIndexList rows = w.results_view()->selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end());
    QStringList refs;
    for (const QModelIndex &index : qAsConst(rows)) {
        const VerseResult &row = w.model()->row_at(index.row());
        refs << QStringLiteral("%1:%2%3").arg(row.surah).arg(row.ayah).arg(
            row.is_pinned ? QStringLiteral("*") : QString());
    }
    return refs;
}

QList<Origin> origins(const QSignalSpy &spy)
{
    QList<Origin> found;
    for (const QList<QVariant> &emitted : spy)
        found << emitted.at(1).value<Origin>();
    return found;
}

} // namespace

class TestSessionWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }
    void init() { m_fixture = fresh_window_fixture(); }
    void cleanup() { m_fixture.reset(); }

    void the_list_and_the_session_follow_each_other();
    void the_script_picker_and_the_recitation_go_through_the_session();
    void a_search_gives_way_to_what_is_listed_after_it_data();
    void a_search_gives_way_to_what_is_listed_after_it();

private:
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
};

void TestSessionWindow::the_list_and_the_session_follow_each_other()
{
    // 2:7 pinned: its copy tops the list, and a verse set by others goes to its row in the text.
    m_fixture->set_pinned({{2, 7}});
    const auto w = open_fixture_window(*m_fixture);
    QVERIFY(w);
    ReadingSession &session = *w->reading_session();
    QSignalSpy listed(&session, &ReadingSession::listing_changed);
    w->surah_combo()->setCurrentIndex(1);
    QTRY_COMPARE(w->model()->rowCount(), 61);
    QCOMPARE(session.listing(), std::optional(Listing::surah_listing(2)));
    QCOMPARE(origins(listed), QList<Origin>{Origin::Program});

    // The reader clicks 2:7 in the text, then Ctrl+clicks 2:3: the session holds them in that
    // order, the pinned copy and the row of 2:7 as one verse.
    QSignalSpy current(&session, &ReadingSession::current_verse_changed);
    QSignalSpy selection(&session, &ReadingSession::selection_changed);
    QItemSelectionModel *rows = w->results_view()->selectionModel();
    rows->setCurrentIndex(w->model()->index(7), QItemSelectionModel::ClearAndSelect);
    rows->setCurrentIndex(w->model()->index(0), QItemSelectionModel::Select);
    rows->setCurrentIndex(w->model()->index(3), QItemSelectionModel::Select);
    QCOMPARE(session.selection(), (QVector<VerseRef>{{2, 7}, {2, 3}}));
    QCOMPARE(session.current_verse(), std::optional(VerseRef{2, 3}));
    QVERIFY(!origins(selection).isEmpty() && !origins(current).isEmpty());
    QVERIFY(!origins(selection).contains(Origin::Program));
    QVERIFY(!origins(current).contains(Origin::Program));

    // Set by others: the list moves to them and does not write them back.
    selection.clear();
    current.clear();
    // 3:1 is not in this list: the list cannot show it, and the session keeps it.
    session.set_selection({{2, 40}, {2, 7}, {3, 1}}, Origin::Program);
    QCOMPARE(selected_refs(*w), (QStringList{QStringLiteral("2:7"), QStringLiteral("2:40")}));
    session.set_current_verse(VerseRef{2, 7}, Origin::Program);
    QCOMPARE(w->results_view()->currentIndex().row(), 7); // not the pinned copy on row 0
    QCOMPARE(origins(selection), QList<Origin>{Origin::Program});
    QCOMPARE(origins(current), QList<Origin>{Origin::Program});
    QCOMPARE(session.selection(), (QVector<VerseRef>{{2, 40}, {2, 7}, {3, 1}}));

    // A new listing: nothing the reader chose in the old one stays selected in the session.
    w->surah_combo()->setCurrentIndex(0);
    QTRY_COMPARE(session.listing(), std::optional(Listing::surah_listing(1)));
    QTRY_COMPARE(session.current_verse(), std::optional(VerseRef{1, 1}));
    QCOMPARE(session.selection(), QVector<VerseRef>{});

    w->clear_search();
    QVERIFY(!session.listing());
}

void TestSessionWindow::the_script_picker_and_the_recitation_go_through_the_session()
{
    const auto w = open_fixture_window(*m_fixture);
    QVERIFY(w);
    ReadingSession &session = *w->reading_session();
    QCOMPARE(session.script(), w->current_script());
    QSignalSpy script(&session, &ReadingSession::script_changed);
    const ScriptVersion other = session.script() == ScriptVersion::Uthmani
        ? ScriptVersion::Simplified
        : ScriptVersion::Uthmani;
    QComboBox *picker = w->version_combo();
    picker->setCurrentIndex(picker->findData(QVariant::fromValue(other)));
    QCOMPARE(session.script(), other);
    QCOMPARE(origins(script), QList<Origin>{Origin::ScriptChooser});

    // Set by others, the picker shows it and the rows are drawn in it.
    const ScriptVersion back = session.script() == ScriptVersion::Uthmani
        ? ScriptVersion::Simplified
        : ScriptVersion::Uthmani;
    session.set_script(back, Origin::Program);
    QCOMPARE(w->current_script(), back);
    QCOMPARE(w->get_current_version(), script_version_key(back));
    QCOMPARE(script.count(), 2);

    // The verse recited is the session's; a verse recited again is announced again.
    QSignalSpy recited(&session, &ReadingSession::recited_verse_changed);
    w->reveal_recited_verse(VerseRef{1, 4});
    QCOMPARE(session.recited_verse(), std::optional(VerseRef{1, 4}));
    QCOMPARE(w->results_view()->currentIndex().row(), 3);
    w->results_view()->setCurrentIndex(w->model()->index(0));
    w->reveal_recited_verse(VerseRef{1, 4});
    QCOMPARE(w->results_view()->currentIndex().row(), 3);
    QCOMPARE(origins(recited).last(), Origin::Recitation);
}

void TestSessionWindow::a_search_gives_way_to_what_is_listed_after_it_data()
{
    QTest::addColumn<int>("then");
    QTest::addColumn<std::optional<Listing>>("listed");
    QTest::addColumn<int>("rows");
    QTest::newRow("a surah picked") << 0 << std::optional(Listing::surah_listing(3)) << 3;
    QTest::newRow("a verse opened") << 1 << std::optional(Listing::surah_listing(2)) << 60;
    QTest::newRow("a page listed")
        << 3 << std::optional(Listing::division_listing(DivisionKind::Page, 2, 2)) << 5; // 2:1-2:5
    QTest::newRow("the search cleared") << 4 << std::optional<Listing>() << 0;
}

void TestSessionWindow::a_search_gives_way_to_what_is_listed_after_it()
{
    QFETCH(int, then);
    QFETCH(std::optional<Listing>, listed);
    QFETCH(int, rows);
    const auto w = open_fixture_window(*m_fixture);
    QVERIFY(w);
    w->search_input()->setText(QStringLiteral("الله"));
    w->search();
    // The search's rows come through the event loop, so they arrive after this listing.
    switch (then) {
    case 0:
        w->surah_combo()->setCurrentIndex(2);
        break;
    case 1:
        w->load_and_show_ayah(2, 5);
        break;
    case 3:
        w->list_division(DivisionKind::Page, 2);
        break;
    default:
        w->clear_search();
    }
    QTRY_VERIFY(w->findChildren<QThread *>().isEmpty());
    QTest::qWait(50);
    QCOMPARE(w->reading_session()->listing(), listed);
    // The rows a long listing shows come in batches: all of them are counted.
    QCOMPARE(w->model()->results().size(), rows);
}

QTEST_MAIN(TestSessionWindow)
#include "test_session_window.moc"
