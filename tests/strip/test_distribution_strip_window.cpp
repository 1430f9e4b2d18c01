// The distribution strip in the window, on the three-surah fixture text: shown above the list
// while a search's rows are listed (in both layouts and both themes, drawn from the right as
// the verses read), hidden for everything else; walked with the arrows after Tab, and Enter or a
// click selects the surah's first result.
#include "../ui/ui_fixture.h"
#include "controllers/search_request.h"
#include "models/database/pinned_verses.h"
#include "models/quran_model.h"
#include "models/statistics/statistics_table.h"
#include "utils/strip_colours.h"
#include "views/search_statistics_commands.h"
#include "views/widgets/distribution_strip.h"
#include "views/widgets/search_input.h"

#include "models/statistics/statistics_table.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QtTest>

#include <functional>

namespace {

QString current_ref(const MainWindow &w)
{
    const std::optional<VerseResult> row = w.current_result();
    return row ? QStringLiteral("%1:%2").arg(row->surah).arg(row->ayah) : QString();
}

// Runs a search the way Enter in the field does, and waits until its rows are listed.
void search(MainWindow &w, const QString &query, const QString &method = search_methods::text())
{
    {
        const QSignalBlocker blocker(w.search_method_combo());
        w.search_method_combo()->setCurrentText(method);
    }
    w.search_input()->setText(query);
    const quint64 generation = w.search_generation() + 1;
    w.search();
    QTRY_VERIFY(w.search_generation() == generation && w.statistics_commands()->listed()
                && w.statistics_commands()->listed()->query == query);
}

// The colour at the middle of a surah's segment, as the strip draws it.
QColor colour_of(DistributionStrip &strip, int surah)
{
    const QImage image = strip.grab().toImage();
    return image.pixelColor(strip.segment_rect(surah).center());
}

} // namespace

class TestDistributionStripWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }
    void init()
    {
        m_fixture = fresh_window_fixture();
        m_window = open_fixture_window(*m_fixture);
        QVERIFY(m_window);
    }
    void cleanup()
    {
        m_window.reset();
        m_fixture.reset();
    }

    void shown_above_a_search_in_both_layouts_and_themes();
    void hidden_for_everything_but_a_search();
    void walked_with_the_keyboard_and_the_mouse();

private:
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

void TestDistributionStripWindow::shown_above_a_search_in_both_layouts_and_themes()
{
    MainWindow &w = *m_window;
    DistributionStrip &strip = *w.distribution_strip();
    QVERIFY(!strip.isVisible()); // a surah is listed
    search(w, QStringLiteral("الله")); // 1:1, 1:5, 2:3, 2:10
    QTRY_VERIFY(strip.isVisible());
    QCOMPARE(strip.data().of(1)->verses, 2);
    QCOMPARE(strip.data().of(2)->occurrences, qint64(2));
    QVERIFY(!strip.data().of(3)->has_matches());
    QCOMPARE(strip.tip_of(2), QStringLiteral("البقرة: آيتان، موضعان"));

    for (const bool dark : {false, true}) {
        w.theme_action()->setChecked(dark);
        const StripColours colours = StripColours::of_theme(dark, kStripShadeSteps);
        for (const int width : {900, 640}) {
            w.resize(width, 700);
            QTRY_COMPARE(w.is_vertical_layout(), width < 800);
            QTRY_COMPARE(strip.width(), w.splitter()->width());
            // Above the list, its height a thin strip.
            QVERIFY(strip.isVisible());
            QVERIFY(strip.geometry().bottom() < w.splitter()->geometry().top());
            QVERIFY(strip.height() >= 12 && strip.height() <= 16);
            // The text starts at the right: surah 1, then the long surah 2, then surah 3 at
            // the left, each as wide as its verses (7, 60, 3) allow.
            const QRect first = strip.segment_rect(1);
            const QRect second = strip.segment_rect(2);
            const QRect third = strip.segment_rect(3);
            QCOMPARE(first.right() + 1, strip.width() - 1);
            QCOMPARE(second.right() + 1, first.left());
            QCOMPARE(third.right() + 1, second.left());
            QVERIFY(second.width() > 7 * third.width());
            // Both surahs of the search hold the same count: the darkest step; surah 3 none.
            QCOMPARE(colour_of(strip, 1).name(), colours.shades.last());
            QCOMPARE(colour_of(strip, 2).name(), colours.shades.last());
            QCOMPARE(colour_of(strip, 3).name(), colours.background);
        }
    }
}

void TestDistributionStripWindow::hidden_for_everything_but_a_search()
{
    MainWindow &w = *m_window;
    DistributionStrip &strip = *w.distribution_strip();
    // Lists a search, then does something else: is the strip still there?
    const auto after = [&](const std::function<void()> &action) {
        search(w, QStringLiteral("الله"));
        if (!QTest::qWaitFor([&] { return strip.isVisible(); }))
            return QStringLiteral("never shown");
        action();
        QCoreApplication::processEvents();
        return strip.isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden");
    };
    const QString hidden = QStringLiteral("hidden");
    QCOMPARE(after([&] { w.handle_surah_selection(1); }), hidden);
    QCOMPARE(after([&] { w.list_division(DivisionKind::Hizb, 1); }), hidden);
    QCOMPARE(after([&] { w.clear_search(); }), hidden);
    // A search by number lists a surah or its verses, not matches.
    QCOMPARE(after([&] { search(w, QStringLiteral("2"), search_methods::surah()); }), hidden);
    QCOMPARE(after([&] { search(w, QStringLiteral("2 1 5"), search_methods::surah_range()); }),
             hidden);
    QCOMPARE(after([&] { search(w, QStringLiteral("كلمةغائبة")); }), hidden);
    // The verse in the detail view covers the list, and the strip with it, until Backspace.
    QCOMPARE(after([&] { w.show_detail_view(w.results_view()->currentIndex()); }), hidden);
    w.handle_backspace();
    QTRY_VERIFY(strip.isVisible());
    // Pinning a verse lists the same search again, with the pinned row on top.
    QCOMPARE(after([&] {
                 w.results_view()->setCurrentIndex(w.model()->index(2));
                 w.pin_current_verse();
             }),
             QStringLiteral("shown"));
    QVERIFY(w.model()->row_at(0).is_pinned);
}

void TestDistributionStripWindow::walked_with_the_keyboard_and_the_mouse()
{
    MainWindow &w = *m_window;
    DistributionStrip &strip = *w.distribution_strip();
    // 2:1 pinned on top of the list: the strip leads to the search's own row of it.
    m_fixture->set_pinned({{2, 1}});
    w.pinned_verses()->reload();
    search(w, QStringLiteral("ل")); // every verse: 1:1-1:7, 2:1-2:60, 3:1-3:3
    QTRY_VERIFY(strip.isVisible());
    QCOMPARE(w.model()->results().size(), 71);
    QVERIFY(w.model()->row_at(0).is_pinned);

    // Tab from the last widget of the toolbar reaches the strip, on the first surah.
    w.clear_button()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.clear_button(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), &strip);
    QCOMPARE(strip.current_surah(), std::optional(1));
    QVERIFY(strip.tip_of(1).startsWith(QStringLiteral("الفاتحة: 7 آيات، ")));
    QCOMPARE(w.result_count_label()->text(), strip.tip_of(1));

    // Right to left: Left goes on through the text, Right back; the ends stop the walk.
    struct Step
    {
        Qt::Key key;
        int surah;
    };
    for (const Step step : {Step{Qt::Key_Left, 2}, Step{Qt::Key_Left, 3}, Step{Qt::Key_Left, 3},
                            Step{Qt::Key_Right, 2}, Step{Qt::Key_Right, 1}, Step{Qt::Key_Right, 1},
                            Step{Qt::Key_End, 3}, Step{Qt::Key_Home, 1}, Step{Qt::Key_Left, 2}}) {
        QTest::keyClick(&strip, step.key);
        QCOMPARE(strip.current_surah(), std::optional(step.surah));
        QCOMPARE(w.result_count_label()->text(), strip.tip_of(step.surah));
    }
    // The window's own Left and Right (the surahs) did not take the keys.
    QVERIFY(w.listing() && !w.listing()->is_surah());

    // Enter: the first result of surah 2 is row 8 (after the pinned copy and surah 1), selected
    // and at the top of the list.
    QTest::keyClick(&strip, Qt::Key_Return);
    QTRY_COMPARE(w.results_view()->currentIndex().row(), 8);
    QCOMPARE(current_ref(w), QStringLiteral("2:1"));
    QVERIFY(w.results_view()->selectionModel()->isRowSelected(8, {}));
    QTRY_COMPARE(w.results_view()->visualRect(w.results_view()->currentIndex()).top(), 0);
    QCOMPARE(QApplication::focusWidget(), &strip);

    // Surah 3's first result is row 68, past the rows shown first: selected once it is shown.
    QTest::keyClick(&strip, Qt::Key_Left);
    QTest::keyClick(&strip, Qt::Key_Enter);
    QTRY_COMPARE(current_ref(w), QStringLiteral("3:1"));
    QVERIFY(w.results_view()->viewport()->rect().intersects(
        w.results_view()->visualRect(w.results_view()->currentIndex())));

    // The mouse: pointing tells, clicking goes.
    const QPoint over_second = strip.segment_rect(2).center();
    QMouseEvent move(QEvent::MouseMove, over_second, strip.mapToGlobal(over_second), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&strip, &move);
    QCOMPARE(w.result_count_label()->text(),
             QStringLiteral("البقرة: 60 آية، ")
                 + statistics_table::occurrences_phrase(strip.data().of(2)->occurrences));
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.segment_rect(1).center());
    QTRY_COMPARE(current_ref(w), QStringLiteral("1:1"));
    QCOMPARE(w.results_view()->currentIndex().row(), 1);
}

QTEST_MAIN(TestDistributionStripWindow)
#include "test_distribution_strip_window.moc"
