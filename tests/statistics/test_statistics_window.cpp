// The statistics window on the three-surah fixture text with the real division tables: opened
// by its key for the listed search, its table listing one surah's results, its sorting and
// saving, and the suggestions offered when nothing matches.
#include "../ui/ui_fixture.h"
#include "models/quran_model.h"
#include "views/dialogs/statistics/statistics_dialog.h"
#include "views/search_statistics_commands.h"
#include "views/widgets/search_input.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtTest>

#include <numeric>

namespace {

QStringList refs(const MainWindow &w)
{
    QStringList out;
    for (const VerseResult &row : w.model()->results())
        out << QStringLiteral("%1:%2").arg(row.surah).arg(row.ayah);
    return out;
}

// The texts come in the order shown now, so after sorting they follow the sorted rows. Each cell
// must have an item, since it is read without a check.
QStringList column(const QTableWidget &table, int c)
{
    QStringList cells;
    for (int r = 0; r < table.rowCount(); ++r)
        cells << table.item(r, c)->text();
    return cells;
}

// A chart without a bar series or without a set gives an empty list, so a missing chart fails the
// comparison and does not crash the test.
QList<qreal> bars(QtCharts::QChartView *view)
{
    const auto *series = qobject_cast<QtCharts::QBarSeries *>(view->chart()->series().value(0));
    QList<qreal> values;
    if (series && !series->barSets().isEmpty()) {
        const QtCharts::QBarSet *set = series->barSets().first();
        for (int i = 0; i < set->count(); ++i)
            values << set->at(i);
    }
    return values;
}

} // namespace

class TestStatisticsWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first init, so the temporary home is in place before any window opens.
    void initTestCase() { isolate_user_files(m_home.path()); }
    void init()
    {
        // The window is opened on the fixture, so the fixture must exist first.
        m_fixture = fresh_window_fixture();
        m_window = open_fixture_window(*m_fixture);
        QVERIFY(m_window);
    }
    void cleanup()
    {
        // The reverse of init: the window goes before the fixture it was opened on.
        m_window.reset();
        m_fixture.reset();
    }

    void the_key_explains_the_listed_search();
    void without_a_search_nothing_opens();
    void a_table_row_lists_its_surah();
    void numbers_sort_as_numbers();
    void saving_the_table_and_the_chart();
    void a_misspelt_word_offers_what_finds();
    void the_window_from_the_keyboard();
    void charts_run_right_to_left_and_carry_the_query();

private:
    // Runs a text search and waits until it is the listed one, then checks its number of verses. A
    // failed check returns only from this helper, and the calling test goes on.
    void search_text(const QString &query, int rows);
    StatisticsDialog *open_statistics();

    // Members are destroyed from last to first: the window, then the fixture, then the folder.
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

void TestStatisticsWindow::search_text(const QString &query, int rows)
{
    m_window->run_search(SearchMethod::Text, query);
    QTRY_VERIFY(m_window->statistics_commands()->listed().has_value()
                && m_window->statistics_commands()->listed()->query == query);
    QCOMPARE(m_window->statistics_commands()->listed()->found.size(), rows);
}

StatisticsDialog *TestStatisticsWindow::open_statistics()
{
    auto *action = m_window->findChild<QAction *>(QStringLiteral("show_search_statistics"));
    if (!action || action->shortcut() != QKeySequence(QStringLiteral("Ctrl+Shift+I")))
        return nullptr;
    action->trigger();
    return m_window->statistics_commands()->window();
}

void TestStatisticsWindow::the_key_explains_the_listed_search()
{
    // "الله": 1:1 and 1:5 (Meccan), 2:3 and 2:10 (Medinan), once each.
    search_text(QStringLiteral("الله"), 4);
    StatisticsDialog *dialog = open_statistics();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->totals_label()->text().split(u'\n'),
             QStringList({QStringLiteral("الآيات: 4"), QStringLiteral("المواضع: 4"),
                          QStringLiteral("السور: 2"), QStringLiteral("المكية: آيتان، موضعان"),
                          QStringLiteral("المدنية: آيتان، موضعان")}));
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("statistics_meaning"))
                ->text()
                .contains(QStringLiteral("النطاق: كل النص")));
    QCOMPARE(column(*dialog->table(), 0), QStringList({"1", "2"}));
    QCOMPARE(column(*dialog->table(), 1),
             QStringList({QStringLiteral("الفاتحة"), QStringLiteral("البقرة")}));
    QCOMPARE(column(*dialog->table(), 2), QStringList({"2", "2"}));
    QCOMPARE(column(*dialog->table(), 3), QStringList({"2", "2"}));
    // One bar a surah of the text, one a juz, drawn right to left (from the last); all of the
    // fixture's verses are in juz 1.
    QCOMPARE(bars(dialog->surah_chart()), QList<qreal>({0, 2, 2}));
    const QList<qreal> juz = bars(dialog->juz_chart());
    QCOMPARE(juz.size(), 30);
    QCOMPARE(juz.last(), 4.0);
    QCOMPARE(std::accumulate(juz.begin(), juz.end(), 0.0), 4.0);
    QVERIFY(dialog->suggestions_label()->isHidden());

    // The pointer over a bar names its surah, over a surah without matches nothing.
    const auto point_at_bar = [dialog](int surah) {
        QtCharts::QChartView *view = dialog->surah_chart();
        QtCharts::QChart *chart = view->chart();
        const QPointF in_chart
            = chart->mapToPosition(QPointF(3 - surah, 0.5), chart->series().first());
        const QPoint at = view->mapFromScene(chart->mapToScene(in_chart));
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    };
    point_at_bar(2);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("البقرة (2): آيتان، موضعان"));
    point_at_bar(3);
    QTRY_VERIFY(!QToolTip::isVisible());

    // The dark theme reaches the open window's charts.
    m_window->theme_action()->setChecked(true);
    QCOMPARE(dialog->surah_chart()->chart()->backgroundBrush().color(), QColor("#333333"));
    m_window->theme_action()->setChecked(false);
    QCOMPARE(dialog->surah_chart()->chart()->backgroundBrush().color(), QColor(Qt::white));
}

void TestStatisticsWindow::without_a_search_nothing_opens()
{
    // The start lists a surah: there is no search to explain.
    QVERIFY(!m_window->statistics_commands()->listed());
    QVERIFY(!open_statistics());
    QVERIFY(!m_window->findChild<StatisticsDialog *>());
    QVERIFY(m_window->result_count_label()->text().contains(QStringLiteral("لا بحث معروض")));
}

void TestStatisticsWindow::a_table_row_lists_its_surah()
{
    search_text(QStringLiteral("الله"), 4);
    StatisticsDialog *dialog = open_statistics();
    QVERIFY(dialog);
    QTableWidget *table = dialog->table();
    table->setFocus();
    table->setCurrentCell(1, 0);
    QTest::keyClick(table, Qt::Key_Return);
    QTRY_COMPARE(refs(*m_window), QStringList({"2:3", "2:10"}));
    QCOMPARE(m_window->search_input()->text(), QStringLiteral("?الله"));
    QCOMPARE(m_window->surah_combo()->currentIndex(), 1);
    // The window stays, still on the search it was opened for.
    QVERIFY(m_window->statistics_commands()->window() == dialog);
    QCOMPARE(table->rowCount(), 2);
}

void TestStatisticsWindow::numbers_sort_as_numbers()
{
    // The content is made by hand, without a search, to have numbers whose order as text differs
    // from their order as numbers.
    StatisticsContent content;
    content.query = QStringLiteral("x");
    for (int surah = 1; surah <= 12; ++surah)
        content.surah_names << QStringLiteral("سورة %1").arg(surah);
    // A row is surah, name, verses, occurrences and rate.
    content.rows = {{2, QStringLiteral("ب"), 5, 10, 1.5},
                    {9, QStringLiteral("ت"), 1, 2, 12.25},
                    {10, QStringLiteral("أ"), 40, 100, 3.0}};
    StatisticsDialog dialog(content, false);
    QTableWidget *table = dialog.table();
    QCOMPARE(column(*table, 0), QStringList({"2", "9", "10"}));
    table->sortByColumn(statistics_table::Occurrences, Qt::AscendingOrder);
    // Sorted as text these would be 10, 100, 2.
    QCOMPARE(column(*table, 3), QStringList({"2", "10", "100"}));
    table->sortByColumn(statistics_table::PerThousand, Qt::DescendingOrder);
    // As text, 12.25 would come last in falling order, since "1" is below "3".
    QCOMPARE(column(*table, 4), QStringList({"12.25", "3.00", "1.50"}));
    table->sortByColumn(statistics_table::Name, Qt::AscendingOrder);
    QCOMPARE(column(*table, 0), QStringList({"10", "2", "9"}));
    // Enter on a sorted row still names its own surah.
    QSignalSpy chosen(&dialog, &StatisticsDialog::surah_chosen);
    // After sorting by name the last row is surah 9, while in the content the last row is surah
    // 10. Looking the surah up by row position would give the wrong one.
    table->setCurrentCell(2, 1);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toInt(), 9);
}

void TestStatisticsWindow::saving_the_table_and_the_chart()
{
    search_text(QStringLiteral("الله"), 4);
    StatisticsDialog *dialog = open_statistics();
    QVERIFY(dialog);
    QTemporaryDir out;
    const QString csv = out.filePath(QStringLiteral("table.csv"));
    UserPrompt::preset_text(csv);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("save_csv")),
                      Qt::LeftButton);
    QFile saved(csv);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = saved.readAll().split('\n');
    QCOMPARE(lines.size(), 4); // the headings, two surahs and the end after the last row
    QVERIFY(lines.at(1).startsWith(QStringLiteral("1,الفاتحة,2,2,").toUtf8()));

    const QString png = out.filePath(QStringLiteral("chart.png"));
    UserPrompt::preset_text(png);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("save_png")),
                      Qt::LeftButton);
    QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 100);
    // The path is one run in the right-to-left line, its slashes where they belong.
    QCOMPARE(dialog->message_label()->text(),
             QStringLiteral("حُفظ الرسم في \u2068") + png + QStringLiteral("\u2069"));

    // A file that cannot be written is said in the window, which stays.
    UserPrompt::preset_text(out.filePath(QStringLiteral("no/such/folder/table.csv")));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("save_csv")),
                      Qt::LeftButton);
    QVERIFY(dialog->message_label()->isVisible());
    QVERIFY(dialog->message_label()->text().startsWith(QStringLiteral("لم يُحفظ الجدول")));
}

void TestStatisticsWindow::a_misspelt_word_offers_what_finds()
{
    // "الرحمان" is one letter from the text's "الرحمن" (1:1 and 1:5).
    search_text(QStringLiteral("الرحمان"), 0);
    const QVector<SearchSuggestion> &offered = m_window->statistics_commands()->suggestions();
    QCOMPARE(offered.size(), 1);
    QCOMPARE(offered.first().query, QStringLiteral("الرحمن"));
    QCOMPARE(offered.first().verses, 2);
    QLabel *status = m_window->findChild<QLabel *>(QStringLiteral("status_suggestions"));
    QVERIFY(status && status->isVisible());
    QVERIFY(status->text().contains(QStringLiteral("الرحمن (آيتان)")));

    // The window offers it too; a click searches it and the window follows.
    StatisticsDialog *dialog = open_statistics();
    QVERIFY(dialog);
    QVERIFY(dialog->suggestions_label()->isVisible());
    QVERIFY(dialog->suggestions_label()->text().contains(QStringLiteral("الرحمن (آيتان)")));
    emit dialog->suggestions_label()->linkActivated(QStringLiteral("0"));
    QTRY_COMPARE(refs(*m_window), QStringList({"1:1", "1:5"}));
    QCOMPARE(m_window->search_input()->text(), QStringLiteral("الرحمن"));
    QTRY_COMPARE(dialog->totals_label()->text().split(u'\n').first(),
                 QStringLiteral("الآيات: 2"));
    QVERIFY(dialog->suggestions_label()->isHidden());
    QVERIFY(status->isHidden());

    // From the status line, in the scope that was searched: "!" in surah 2 has no "الرحمن",
    // so a misspelling there offers nothing; in surah 1 it offers the word.
    m_window->handle_surah_selection(1);
    QTRY_VERIFY(m_window->listing() && m_window->listing()->is_surah());
    search_text(QStringLiteral("!الرحمان"), 0);
    QVERIFY(m_window->statistics_commands()->suggestions().isEmpty());
    QVERIFY(status->isHidden());
    m_window->handle_surah_selection(0);
    QTRY_VERIFY(m_window->listing() && m_window->listing()->is_surah()
                && m_window->listing()->surah() == 1);
    search_text(QStringLiteral("!الرحمان"), 0);
    QCOMPARE(m_window->statistics_commands()->suggestions().size(), 1);
    QVERIFY(status->isVisible());
    emit status->linkActivated(QStringLiteral("0"));
    QTRY_COMPARE(refs(*m_window), QStringList({"1:1", "1:5"}));

    // A word far from every word of the text offers nothing.
    search_text(QStringLiteral("زخرف"), 0);
    QVERIFY(m_window->statistics_commands()->suggestions().isEmpty());
    QVERIFY(status->isHidden());
}

void TestStatisticsWindow::the_window_from_the_keyboard()
{
    // "الله": 1:1 and 1:5, 2:3 and 2:10; surah 3 has none.
    search_text(QStringLiteral("الله"), 4);
    StatisticsDialog *dialog = open_statistics();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTableWidget *table = dialog->table();
    QTRY_COMPARE(QApplication::focusWidget(), table);

    // Tab and Shift+Tab leave the table; its current cell stays.
    table->setCurrentCell(0, statistics_table::Occurrences);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        table->setFocus();
        QTest::keyClick(table, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(QApplication::focusWidget() != table);
        QCOMPARE(table->currentColumn(), int(statistics_table::Occurrences));
    }

    // F4 sorts by the current column, most first, and again the other way; the window says how.
    table->setFocus();
    for (const Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
        QTest::keyClick(table, Qt::Key_F4);
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(),
                 int(statistics_table::Occurrences));
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), order);
        QCOMPARE(dialog->message_label()->text(),
                 statistics_table::sorted_message(statistics_table::Occurrences, order));
    }
    table->setCurrentCell(0, statistics_table::Name);
    QTest::keyClick(table, Qt::Key_F4);
    QCOMPARE(column(*table, 1), QStringList({QStringLiteral("البقرة"), QStringLiteral("الفاتحة")}));

    // The surah chart: the focus names the first bar with matches; Left goes on through the
    // text (the chart runs right to left), skipping surahs without matches, and stops at the end.
    QSignalSpy chosen(dialog, &StatisticsDialog::surah_chosen);
    QtCharts::QChartView *surahs = dialog->surah_chart();
    surahs->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), surahs);
    QCOMPARE(dialog->current_bar(0), 1);
    QCOMPARE(dialog->message_label()->text(), dialog->surah_bar_label(1));
    struct Step
    {
        Qt::Key key;
        int bar;
    };
    for (const Step step : {Step{Qt::Key_Left, 2}, Step{Qt::Key_Left, 2}, Step{Qt::Key_Right, 1},
                            Step{Qt::Key_Right, 1}, Step{Qt::Key_End, 2}, Step{Qt::Key_Home, 1},
                            Step{Qt::Key_Left, 2}}) {
        QTest::keyClick(surahs, step.key);
        QCOMPARE(dialog->current_bar(0), step.bar);
        QCOMPARE(dialog->message_label()->text(), dialog->surah_bar_label(step.bar));
    }
    QCOMPARE(dialog->message_label()->text(), QStringLiteral("البقرة (2): آيتان، موضعان"));
    QTest::keyClick(surahs, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toInt(), 2);

    // The juz chart: all four matches are in juz 1.
    auto *tabs = dialog->findChild<QTabWidget *>();
    tabs->setCurrentIndex(1);
    dialog->juz_chart()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dialog->juz_chart());
    QCOMPARE(dialog->current_bar(1), 1);
    QCOMPARE(dialog->message_label()->text(), QStringLiteral("الجزء 1: 4 مواضع"));
    QTest::keyClick(dialog->juz_chart(), Qt::Key_Left);
    QCOMPARE(dialog->current_bar(1), 1);
}

void TestStatisticsWindow::charts_run_right_to_left_and_carry_the_query()
{
    StatisticsContent content;
    content.query = QStringLiteral("?mercy");
    content.surah_names
        = QStringList{QStringLiteral("أ"), QStringLiteral("ب"), QStringLiteral("ت")};
    content.stats.per_surah = {{1, 1, 1}, {3, 2, 2}};
    content.stats.per_juz = QVector<qint64>(30, 0);
    StatisticsDialog dialog(content, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("إحصاءات البحث: mercy\u200F"));
    auto *tabs = dialog.findChild<QTabWidget *>();
    for (QtCharts::QChartView *view : {dialog.surah_chart(), dialog.juz_chart()}) {
        tabs->setCurrentWidget(view);
        QtCharts::QChart *chart = view->chart();
        QTRY_VERIFY(chart->plotArea().width() > 100);
        QVERIFY(chart->title().contains(QStringLiteral("mercy")));
    }
    // Bar 1 is drawn rightmost: the bars go in from the last surah.
    QCOMPARE(bars(dialog.surah_chart()), QList<qreal>({2, 0, 1}));
}

// These tests show real widgets, so they need the main that makes a full QApplication.
QTEST_MAIN(TestStatisticsWindow)
#include "test_statistics_window.moc"
