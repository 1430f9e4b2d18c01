#pragma once

#include "models/search_method.h"
#include "models/statistics/search_statistics.h"
#include "models/statistics/search_suggestions.h"
#include "models/statistics/statistics_table.h"

#include <QDialog>
#include <QStringList>

class QGraphicsRectItem;
namespace QtCharts {
class QChart;
class QChartView;
} // namespace QtCharts
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

// Everything the statistics window shows of one search.
struct StatisticsContent
{
    QString query;
    SearchMethod method = SearchMethod::Text;
    QString translation; // the translation searched, its name in its own language
    QStringList meaning; // what the query meant, a line a fact
    QStringList totals;
    SearchStatistics stats;
    QStringList surah_names; // every surah of the text, from surah 1: one bar each
    QVector<statistics_table::SurahRow> rows;
    bool nothing_found = false;
    QVector<SearchSuggestion> suggestions; // when nothing was found
};

// Ctrl+Shift+I: what a search meant and where its matches fall — the totals with the Meccan and
// Medinan split, a bar chart per surah and per juz, and the table of surahs with matches, which
// saves as CSV and whose rows list their surah's results in the main window. A search that found
// nothing offers the close queries instead.
//
// The keyboard: the focus starts in the table, and Tab leaves it as in any form; F4 sorts by the
// current column. The charts run right to left, as the strip and the text; with the focus on a
// chart the arrows walk its bars with matches (Home, End: the first and the last), the window's
// message line naming each, and Enter on a surah's bar lists its results.
class StatisticsDialog final : public QDialog
{
    Q_OBJECT

public:
    StatisticsDialog(const StatisticsContent &content, bool dark, QWidget *parent = nullptr);

    void show_content(const StatisticsContent &content);
    const StatisticsContent &shown() const { return m_content; }
    void set_dark(bool dark);

    // The table as CSV, and the chart on the shown tab as PNG; an empty string when written,
    // else why not.
    QString save_csv(const QString &path) const;
    QString save_chart(const QString &path) const;

    QTableWidget *table() const { return m_table; }
    QLabel *totals_label() const { return m_totals; }
    QLabel *suggestions_label() const { return m_suggestions; }
    QLabel *message_label() const { return m_message; }
    QtCharts::QChartView *surah_chart() const { return m_surah_chart; }
    QtCharts::QChartView *juz_chart() const { return m_juz_chart; }
    // What the bar of a surah says under the pointer: "البقرة (2): آيتان، 3 مواضع"; empty for
    // a surah without matches.
    QString surah_bar_label(int surah) const;
    // The bar chosen from the keyboard in the surah chart (0) or the juz chart (1): its surah or
    // juz, 0 before the chart had the focus.
    int current_bar(int chart) const { return m_bar[chart]; }
    // F4 in the table: sorts by the current column (again: the other way), and says how.
    void sort_by_current_column();

signals:
    // A table row was chosen (Enter or a double-click).
    void surah_chosen(int surah);
    // A suggested query was clicked.
    void suggestion_chosen(const QString &query);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill_table();
    void fill_charts();
    void fill_suggestions();
    void style_chart(QtCharts::QChart *chart) const;
    void choose_csv_file();
    void choose_png_file();
    void say(const QString &message, bool error);
    QtCharts::QChartView *chart_view(int chart) const;
    bool walk_bars(int chart, int key);
    void show_bar(int chart, int bar);
    void place_marker(int chart);

    StatisticsContent m_content;
    bool m_dark = false;
    QLabel *m_meaning = nullptr;
    QLabel *m_totals = nullptr;
    QLabel *m_suggestions = nullptr;
    QLabel *m_message = nullptr;
    QTabWidget *m_tabs = nullptr;
    QtCharts::QChartView *m_surah_chart = nullptr;
    QtCharts::QChartView *m_juz_chart = nullptr;
    QTableWidget *m_table = nullptr;
    // Per chart (surah, juz): the values of its bars from bar 1, the bar the arrows are on, and
    // the frame that marks it.
    QVector<qint64> m_values[2];
    int m_bar[2] = {0, 0};
    QGraphicsRectItem *m_marker[2] = {nullptr, nullptr};
};
