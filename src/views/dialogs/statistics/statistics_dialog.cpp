/*
 * Shows the figures of one search as labels, two bar charts and a sortable table, and saves the
 * table and the charts to disk. The constructor builds the widgets once; show_content then stores
 * the new content and refills suggestions, table and charts from it, so it can run again for
 * another search. Keyboard, focus and pointer events reach eventFilter, which hands them to the
 * bar walk, the table sort or the tooltip. The chart code shares three pairs indexed by chart, 0
 * for surahs and 1 for juzs: the bar values, the chosen bar and its marker frame. Saving returns
 * an error text, empty on success, which the button slots pass on to the message line.
 */
#include "views/dialogs/statistics/statistics_dialog.h"

#include "models/statistics/distribution_strip_layout.h"
#include "models/statistics/statistics_table.h"
#include "utils/atomic_write.h"
#include "utils/theme_colours.h"
#include "views/user_prompt.h"
#include "views/widgets/item_view_keys.h"

#include <QBoxLayout>
#include <QFont>
#include <QGraphicsRectItem>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <exception>

using namespace QtCharts;

namespace {

// A cell that sorts by its row's key for the column (numbers as numbers), not by its text.
class SortedItem final : public QTableWidgetItem
{
public:
    // The key lives in Qt::UserRole beside the display text. The table's activated handler reads
    // the same role to learn the surah number, so the role serves more than sorting.
    SortedItem(const QString &text, const QVariant &key) : QTableWidgetItem(text)
    {
        setData(Qt::UserRole, key);
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        // The left key's type alone picks the comparison, so the keys of one column must all be of
        // one kind. Compared as numbers 9 comes before 10; as text "10" would come first.
        const QVariant a = data(Qt::UserRole);
        const QVariant b = other.data(Qt::UserRole);
        if (a.type() == QVariant::String)
            return a.toString().localeAwareCompare(b.toString()) < 0;
        return a.toDouble() < b.toDouble();
    }
};

// The grid colour also draws the axis lines, and the text colour also draws the marker frame
// around the chosen bar.
struct ChartColours
{
    QColor background;
    QColor text;
    QColor grid;
    QColor bar;
};

ChartColours chart_colours(bool dark)
{
    if (dark) {
        const theme_colours::DarkTheme &theme = theme_colours::dark();
        return {QColor(theme.window), QColor(theme.text), QColor(QStringLiteral("#555555")),
                QColor(theme.dictionary_word)};
    }
    return {QColor(Qt::white), QColor(QStringLiteral("#202020")),
            QColor(QStringLiteral("#dddddd")), QColor(QStringLiteral("#1565c0"))};
}

QString link_colour(bool dark)
{
    return dark ? QStringLiteral("#8ab4f8") : QStringLiteral("#0b57d0");
}

// Returns a view without a parent; adding it to the tab widget gives it an owner. The view itself
// owns the chart it is built with.
QChartView *new_chart_view()
{
    auto *view = new QChartView(new QChart);
    // Numbers run left to right, as on any chart; in the right-to-left window the axis labels
    // were measured for the other direction and cut to "…".
    view->setLayoutDirection(Qt::LeftToRight);
    view->setRenderHint(QPainter::Antialiasing);
    // Focus by Tab and by click is what lets the arrow keys reach the chart, since eventFilter
    // walks the bars on key presses the view receives.
    view->setFocusPolicy(Qt::StrongFocus);
    view->setMinimumHeight(220);
    view->chart()->legend()->hide();
    view->chart()->setMargins(QMargins(4, 4, 4, 4));
    return view;
}

} // namespace

// Builds each widget and connection first and fills them last, because show_content writes to the
// labels, the table and both charts and expects them to exist.
StatisticsDialog::StatisticsDialog(const StatisticsContent &content, bool dark, QWidget *parent)
    : QDialog(parent), m_dark(dark)
{
    setObjectName(QStringLiteral("statistics_dialog"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);

    auto *facts = new QHBoxLayout;
    m_meaning = new QLabel;
    m_meaning->setObjectName(QStringLiteral("statistics_meaning"));
    m_meaning->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_totals = new QLabel;
    m_totals->setObjectName(QStringLiteral("statistics_totals"));
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    facts->addWidget(m_meaning, 1);
    facts->addWidget(m_totals, 1);
    layout->addLayout(facts);

    m_suggestions = new QLabel;
    m_suggestions->setObjectName(QStringLiteral("statistics_suggestions"));
    m_suggestions->setWordWrap(true);
    m_suggestions->setTextFormat(Qt::RichText);
    m_suggestions->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                           | Qt::LinksAccessibleByKeyboard);
    // The link's target is the position of the suggestion in the current content, as
    // fill_suggestions wrote it, not the query itself. The range check drops a position the list
    // does not have.
    connect(m_suggestions, &QLabel::linkActivated, this, [this](const QString &link) {
        const int index = link.toInt();
        if (index >= 0 && index < m_content.suggestions.size())
            emit suggestion_chosen(m_content.suggestions.at(index).query);
    });
    layout->addWidget(m_suggestions);

    m_tabs = new QTabWidget;
    m_surah_chart = new_chart_view();
    m_surah_chart->setObjectName(QStringLiteral("surah_chart"));
    // Without tracking, move events would come only while a mouse button is held. They are
    // delivered to the viewport and not to the view, so the filter for the tooltip has to sit
    // there.
    m_surah_chart->viewport()->setMouseTracking(true);
    m_surah_chart->viewport()->installEventFilter(this);
    m_juz_chart = new_chart_view();
    m_juz_chart->setObjectName(QStringLiteral("juz_chart"));
    // The filter on the view itself gets the keys and the focus. The marker is placed in chart
    // coordinates, so it must be placed again whenever the plot area changes, for example when the
    // window is resized; otherwise the frame would stay behind while the bars move.
    for (int chart = 0; chart < 2; ++chart) {
        chart_view(chart)->installEventFilter(this);
        connect(chart_view(chart)->chart(), &QChart::plotAreaChanged, this,
                [this, chart] { place_marker(chart); });
    }
    m_tabs->addTab(m_surah_chart, tr("المواضع في كل سورة"));
    m_tabs->addTab(m_juz_chart, tr("المواضع في كل جزء"));
    layout->addWidget(m_tabs, 3);

    m_table = new QTableWidget(0, statistics_table::ColumnCount);
    m_table->setObjectName(QStringLiteral("statistics_table"));
    m_table->setHorizontalHeaderLabels(statistics_table::headings());
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setToolTip(tr("Enter أو النقر المزدوج: نتائج هذه السورة في النافذة الرئيسية؛ "
                           "F4: الترتيب بالعمود الحالي"));
    ItemViewKeys::keep(m_table);
    m_table->installEventFilter(this);
    // Sorting moves the rows, so a row index does not lead back to m_content.rows. The surah is
    // read from the sort key of the row's own number cell instead.
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        const QTableWidgetItem *number = m_table->item(index.row(), statistics_table::Number);
        if (number)
            emit surah_chosen(number->data(Qt::UserRole).toInt());
    });
    layout->addWidget(m_table, 2);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("statistics_message"));
    m_message->setWordWrap(true);
    m_message->hide();
    layout->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    auto *save_csv_button = new QPushButton(tr("حفظ الجدول CSV…"));
    save_csv_button->setObjectName(QStringLiteral("save_csv"));
    auto *save_png_button = new QPushButton(tr("حفظ الرسم PNG…"));
    save_png_button->setObjectName(QStringLiteral("save_png"));
    auto *close_button = new QPushButton(tr("إغلاق"));
    // Enter belongs to the table (it lists a surah), never to a button.
    for (QPushButton *button : {save_csv_button, save_png_button, close_button}) {
        // A push button inside a QDialog is auto-default from the start, so clearing the default
        // flag alone would still let a focused button become the Enter button.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(save_csv_button, &QPushButton::clicked, this, &StatisticsDialog::choose_csv_file);
    connect(save_png_button, &QPushButton::clicked, this, &StatisticsDialog::choose_png_file);
    connect(close_button, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(save_csv_button);
    buttons->addWidget(save_png_button);
    buttons->addStretch(1);
    buttons->addWidget(close_button);
    layout->addLayout(buttons);

    resize(820, 720);
    show_content(content);
    m_table->setFocus();
}

// The content is stored before the fill methods run, since they read m_content and not the
// argument. A message about the previous search is hidden as well.
void StatisticsDialog::show_content(const StatisticsContent &content)
{
    m_content = content;
    setWindowTitle(statistics_table::window_title(content.query));
    // Zero means no bar is chosen. It has to be reset before the charts are refilled: a plot area
    // change in the middle of that calls place_marker, which then just hides the frame instead of
    // measuring an old bar against new values.
    m_bar[0] = m_bar[1] = 0;
    m_meaning->setText(content.meaning.join(u'\n'));
    m_totals->setText(content.totals.join(u'\n'));
    m_message->hide();
    fill_suggestions();
    fill_table();
    fill_charts();
}

// Hides the line unless the search found nothing. The link colour is written into the HTML, which
// is why set_dark calls this again.
void StatisticsDialog::fill_suggestions()
{
    if (!m_content.nothing_found) {
        m_suggestions->hide();
        return;
    }
    QString html = tr("لم يُعثر على شيء.");
    if (m_content.suggestions.isEmpty()) {
        html += u' ' + tr("ولا كلمة في النص قريبة مما بُحث عنه.");
    } else {
        html += u' ' + tr("جرّب:") + u' ';
        QStringList links;
        // The suggestion's text is escaped because the label renders rich text. Its position goes
        // in by a first arg call, then the colour and text together in a second, so a percent sign
        // followed by a digit in the text is not taken for another placeholder.
        for (int i = 0; i < m_content.suggestions.size(); ++i)
            links << QStringLiteral("<a href=\"%1\" style=\"color:%2;\">%3</a>")
                         .arg(i)
                         .arg(link_colour(m_dark),
                              statistics_table::suggestion_text(m_content.suggestions.at(i))
                                  .toHtmlEscaped());
        html += links.join(QStringLiteral("، "));
    }
    m_suggestions->setText(html);
    m_suggestions->show();
}

void StatisticsDialog::fill_table()
{
    // Sorting must be off while cells go in. With it on, setting a cell of the sorted column could
    // move its row at once, and the following cells for row r would land in another surah's row.
    m_table->setSortingEnabled(false);
    // Shrinking the count deletes the surplus rows, and setItem deletes the cell it replaces, so
    // items from the previous search need no clearing.
    m_table->setRowCount(m_content.rows.size());
    for (int r = 0; r < m_content.rows.size(); ++r) {
        const statistics_table::SurahRow &row = m_content.rows.at(r);
        for (int c = 0; c < statistics_table::ColumnCount; ++c) {
            const auto column = statistics_table::Column(c);
            auto *item = new SortedItem(statistics_table::cell_text(row, column),
                                        statistics_table::sort_key(row, column));
            if (column != statistics_table::Name)
                item->setTextAlignment(Qt::AlignCenter);
            m_table->setItem(r, c, item);
        }
    }
    m_table->setSortingEnabled(true);
    // Each new content starts in surah order, whatever column was sorted before. This also puts
    // the sort indicator on the number column, which the F4 toggle reads.
    m_table->sortByColumn(statistics_table::Number, Qt::AscendingOrder);
    // Selecting a cell gives the arrows, Enter and F4 a place to start from; without a current
    // column sort_by_current_column does nothing.
    if (m_table->rowCount() > 0)
        m_table->setCurrentCell(0, 0);
}

// Colours the axes and series the chart holds at that moment, so it has to run after fill_charts
// has created them, and again when the theme changes.
void StatisticsDialog::style_chart(QChart *chart) const
{
    const ChartColours colours = chart_colours(m_dark);
    chart->setBackgroundBrush(colours.background);
    chart->setBackgroundRoundness(0);
    chart->setTitleBrush(colours.text);
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsBrush(colours.text);
        axis->setTitleBrush(colours.text);
        axis->setLinePenColor(colours.grid);
        axis->setGridLineColor(colours.grid);
    }
    for (QAbstractSeries *series : chart->series()) {
        if (auto *bars = qobject_cast<QBarSeries *>(series)) {
            for (QBarSet *set : bars->barSets()) {
                set->setColor(colours.bar);
                set->setBorderColor(colours.bar);
            }
        }
    }
}

void StatisticsDialog::fill_charts()
{
    const auto fill = [this](QChartView *view, const QVector<qint64> &values,
                             const QString &axis_title, bool every_label) {
        QChart *chart = view->chart();
        // Removing the series also deletes them with their bar sets. A removed axis instead passes
        // to the caller, hence the explicit delete; skipping it would leak two axes per chart on
        // every refill.
        chart->removeAllSeries();
        for (QAbstractAxis *axis : chart->axes()) {
            chart->removeAxis(axis);
            delete axis;
        }
        auto *set = new QBarSet(tr("المواضع"));
        QStringList categories;
        qint64 highest = 0;
        // The first bar on the right, as the text and the strip run: bar charts do not follow
        // a reversed axis, so the values go in from the last.
        for (int i = values.size() - 1; i >= 0; --i) {
            *set << double(values.at(i));
            // The label goes in beside its value, so both lists stay in the same reversed order.
            // With three values the categories read 3, 2, 1, and bar n sits at position size - n,
            // the formula place_marker and the tooltip rely on.
            categories << QString::number(i + 1);
            highest = std::max(highest, values.at(i));
        }
        auto *series = new QBarSeries;
        series->setBarWidth(0.9);
        series->append(set);
        chart->addSeries(series);
        auto *x = new QBarCategoryAxis;
        x->append(categories);
        x->setTitleText(axis_title);
        x->setLabelsVisible(every_label);
        QFont small = x->labelsFont();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        x->setLabelsFont(small);
        x->setGridLineVisible(false);
        // Whole numbers only, at a step of 1, 2 or 5 times a power of ten: about five of them.
        qint64 step = 1;
        // The leading digit decides the next step: 1 to 2, 2 to 5, 5 to 10. For a highest value of
        // 37 the step goes 1, 2, 5, 10 and stops, as 37 / 10 is 3. The division drops the
        // remainder, so 29 stops at step 5 and needs six intervals.
        while (highest / step > 5) {
            const qint64 digit = QString::number(step).at(0).digitValue();
            step = digit == 2 ? step / 2 * 5 : step * 2;
        }
        auto *y = new QValueAxis;
        // The top is rounded up to a whole step, so the last tick meets the upper edge: 37 with
        // step 10 gives (37 + 9) / 10 * 10 = 40. Counting at least 1 keeps the range from
        // collapsing to 0..0 when there are no matches.
        y->setRange(0, double((std::max<qint64>(highest, 1) + step - 1) / step * step));
        // Dynamic ticks start at the anchor and repeat at the interval. With the fixed type, the
        // axis would divide its range by a tick count and ignore the step worked out above.
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(double(step));
        y->setLabelFormat(QStringLiteral("%d"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignRight);
        // Saved as PNG, the chart still says which search it counts.
        chart->setTitle(statistics_table::window_title(m_content.query));
        // An axis can be attached to a series only after it was added to the chart, so these calls
        // must follow both addAxis calls.
        series->attachAxis(x);
        series->attachAxis(y);
        return set;
    };

    // Starts with a zero for every named surah, so one without matches still keeps its place and
    // bar n stays surah n. A count for surah 2 goes to index 1; a number outside the named surahs
    // is left out.
    QVector<qint64> per_surah(m_content.surah_names.size(), 0);
    for (const SurahCount &count : qAsConst(m_content.stats.per_surah)) {
        if (count.surah >= 1 && count.surah <= per_surah.size())
            per_surah[count.surah - 1] = count.occurrences;
    }
    fill(m_surah_chart, per_surah, tr("السور من 1 إلى %1").arg(per_surah.size()), false);
    fill(m_juz_chart, m_content.stats.per_juz, tr("الأجزاء"), true);
    // Kept in natural order, bar 1 at index 0, unlike the reversed order drawn. The walk, the
    // marker and the tooltip all read these copies, so they must change together with the charts.
    m_values[0] = per_surah;
    m_values[1] = m_content.stats.per_juz;
    style_chart(m_surah_chart->chart());
    style_chart(m_juz_chart->chart());
    place_marker(0);
    place_marker(1);
}

QChartView *StatisticsDialog::chart_view(int chart) const
{
    return chart == 0 ? m_surah_chart : m_juz_chart;
}

// Returns true when the key was handled, which makes eventFilter swallow it. Other keys return
// false and go on to their usual handling, so Tab still leaves the chart.
bool StatisticsDialog::walk_bars(int chart, int key)
{
    const QVector<qint64> &values = m_values[chart];
    const auto has_matches
        = [&values](int bar) { return bar >= 1 && bar <= values.size() && values.at(bar - 1) > 0; };
    // Looks from the given bar onwards in the direction of step and returns the first with
    // matches, or 0 when it runs off the end. With values 0, 3, 0, 5, going up from bar 3 gives 4,
    // and from bar 5 gives 0.
    const auto first_from = [&](int bar, int step) {
        for (; bar >= 1 && bar <= values.size(); bar += step) {
            if (has_matches(bar))
                return bar;
        }
        return 0;
    };
    const int current = m_bar[chart];
    int to = 0;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = arrow_step(key == Qt::Key_Right, true);
        // With no bar chosen yet, the walk enters from the end that suits its direction: bar 1
        // going up, the last bar going down. Otherwise it starts one past the current bar, or it
        // would find that same bar again.
        to = current == 0 ? first_from(step > 0 ? 1 : values.size(), step)
                          : first_from(current + step, step);
        if (to == 0)
            to = current; // the walk stops at the ends
        break;
    }
    case Qt::Key_Home:
        to = first_from(1, +1);
        break;
    case Qt::Key_End:
        to = first_from(values.size(), -1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter counts as handled even on the juz chart or with no bar chosen, where it lists
        // nothing.
        if (chart == 0 && has_matches(current))
            emit surah_chosen(current);
        return true;
    default:
        return false;
    }
    show_bar(chart, to);
    return true;
}

// Makes the bar current, frames it and names it in the message line. Bar 0 arrives here when the
// chart has no value above zero; the frame is then hidden and the message says so.
void StatisticsDialog::show_bar(int chart, int bar)
{
    m_bar[chart] = bar;
    place_marker(chart);
    if (bar == 0) {
        say(tr("لا مواضع في هذا الرسم"), false);
        return;
    }
    say(chart == 0 ? surah_bar_label(bar)
                   : statistics_table::juz_bar_label(bar, m_values[1].value(bar - 1)),
        false);
}

void StatisticsDialog::place_marker(int chart)
{
    QChart *shown = chart_view(chart)->chart();
    // A reference to the stored pointer, so the frame created below is kept for later calls. As a
    // child item of the chart it belongs to the chart and outlives the series that fill_charts
    // replaces.
    QGraphicsRectItem *&marker = m_marker[chart];
    if (!marker) {
        marker = new QGraphicsRectItem(shown);
        marker->setZValue(10);
        marker->setBrush(Qt::NoBrush);
    }
    const int bar = m_bar[chart];
    if (bar <= 0 || shown->series().isEmpty()) {
        marker->hide();
        return;
    }
    QAbstractSeries *series = shown->series().first();
    const QRectF plot = shown->plotArea();
    // A category at position i spans i - 0.5 to i + 0.5 on the axis. With 114 bars, bar 1 is at
    // position 113, so its frame runs from 112.5 to 113.5, the rightmost slot.
    const int index = m_values[chart].size() - bar; // drawn from the last
    const qreal a = shown->mapToPosition(QPointF(index - 0.5, 0), series).x();
    const qreal b = shown->mapToPosition(QPointF(index + 0.5, 0), series).x();
    // Only the x of the mapped points is used; the height comes from the plot area, so even a very
    // low bar gets a frame that is easy to see.
    marker->setRect(
        QRectF(QPointF(std::min(a, b), plot.top()), QPointF(std::max(a, b), plot.bottom())));
    // The pen is set on each call, not just at creation, so that set_dark can recolour the frame
    // by placing it again.
    marker->setPen(QPen(chart_colours(m_dark).text, 1.5, Qt::DashLine));
    marker->show();
}

void StatisticsDialog::sort_by_current_column()
{
    const int column = m_table->currentColumn();
    if (column < 0 || column >= statistics_table::ColumnCount)
        return;
    const auto chosen = statistics_table::Column(column);
    const QHeaderView *header = m_table->horizontalHeader();
    Qt::SortOrder order = statistics_table::first_sort_order(chosen);
    // A column that already carries the sort indicator is turned round; a different one starts in
    // its own first order. Right after a refill, F4 on the number column therefore sorts it
    // descending.
    if (header->sortIndicatorSection() == column)
        order = header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                   : Qt::AscendingOrder;
    m_table->sortByColumn(column, order);
    // The current cell moves with its row when sorted and may end up out of view.
    if (m_table->currentItem())
        m_table->scrollToItem(m_table->currentItem());
    say(statistics_table::sorted_message(chosen, order), false);
}

// A surah without a count gives an empty text, which the tooltip code takes as the sign to show
// nothing.
QString StatisticsDialog::surah_bar_label(int surah) const
{
    const SurahCount *count = m_content.stats.of_surah(surah);
    if (!count)
        return {};
    return QStringLiteral("%1 (%2): ").arg(m_content.surah_names.value(surah - 1)).arg(surah)
        + statistics_table::verses_phrase(count->verses) + QStringLiteral("، ")
        + statistics_table::occurrences_phrase(count->occurrences);
}

bool StatisticsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The surah chart's viewport is a different object from its view, so it gives -1 here and is
    // handled separately at the end.
    const int chart_index = watched == m_surah_chart ? 0 : watched == m_juz_chart ? 1 : -1;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is ignored so that Enter on the number pad works like the main one. With
        // Ctrl, Shift or Alt held the key is left to its usual handling.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (watched == m_table && plain && key->key() == Qt::Key_F4) {
            sort_by_current_column();
            return true;
        }
        if (chart_index >= 0 && plain && walk_bars(chart_index, key->key()))
            return true;
    }
    // A chart that gets the focus names its bar at once, the first with matches to begin with.
    if (chart_index >= 0 && event->type() == QEvent::FocusIn) {
        // Home picks the first bar with matches, or reports that there are none. On a later visit
        // the remembered bar is named again, as the message line may have changed since. The event
        // is not swallowed, so the view still gets its focus.
        if (m_bar[chart_index] == 0)
            walk_bars(chart_index, Qt::Key_Home);
        else
            show_bar(chart_index, m_bar[chart_index]);
    }
    // The bar under the pointer says whose it is, for a surah with matches. Read from the
    // pointer's place rather than the chart's hover, which an inactive window does not get.
    if (watched == m_surah_chart->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent *>(event)->pos();
        QChart *chart = m_surah_chart->chart();
        // The pointer's place goes from viewport to scene to chart coordinates, because both the
        // plot area and mapToValue work in the chart's own.
        const QPointF in_chart = chart->mapFromScene(m_surah_chart->mapToScene(at));
        QString label;
        if (chart->plotArea().contains(in_chart) && !chart->series().isEmpty()) {
            const QPointF value = chart->mapToValue(in_chart, chart->series().first());
            // Rounding gives the nearest position and the subtraction undoes the reversed drawing:
            // with 114 bars, an x of 112.2 becomes 112 and so surah 2. The whole slot answers at
            // any height, not just the painted bar.
            label = surah_bar_label(m_values[0].size() - qRound(value.x()));
        }
        if (label.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(m_surah_chart->viewport()->mapToGlobal(at), label,
                               m_surah_chart->viewport());
    }
    return QDialog::eventFilter(watched, event);
}

// The flag has to change first, since the chart styling, the marker's pen and the link colour all
// read it.
void StatisticsDialog::set_dark(bool dark)
{
    m_dark = dark;
    style_chart(m_surah_chart->chart());
    style_chart(m_juz_chart->chart());
    place_marker(0);
    place_marker(1);
    fill_suggestions();
}

// Writes the rows in the order of the content, so sorting the table on screen does not change the
// file. An exception becomes its text, which gives callers one kind of failure to handle.
QString StatisticsDialog::save_csv(const QString &path) const
{
    try {
        const std::optional<QString> error = write_text_file_atomically(
            path, QString::fromUtf8(statistics_table::csv(m_content.rows)));
        return error.value_or(QString());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

// Takes a picture of the shown tab's view as it stands, so the image has the current size and
// theme colours, and the marker frame if one is visible.
QString StatisticsDialog::save_chart(const QString &path) const
{
    QChartView *shown = m_tabs->currentIndex() == 0 ? m_surah_chart : m_juz_chart;
    const QPixmap image = shown->grab();
    // The format is named outright, so the file is a PNG whatever extension the path has.
    if (!image.save(path, "PNG"))
        return tr("تعذّر كتابة الملف %1").arg(statistics_table::isolated(path));
    return {};
}

void StatisticsDialog::say(const QString &message, bool error)
{
    // An ordinary message clears the style sheet, or it would keep the red of an earlier error.
    // The dark theme then swaps in a lighter red for errors.
    m_message->setStyleSheet(error ? QStringLiteral("color: #c62828;") : QString());
    if (error && m_dark)
        m_message->setStyleSheet(QStringLiteral("color: #ff8a80;"));
    m_message->setText(message);
    m_message->show();
}

void StatisticsDialog::choose_csv_file()
{
    // Runs as a slot from the event loop, which exceptions must not pass through, so a failure in
    // the prompt is caught here too and shown in the message line.
    try {
        const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            + QStringLiteral("/statistics.csv");
        const std::optional<QString> chosen
            = UserPrompt::get_save_file_name(this, tr("حفظ الجدول"), start, tr("CSV (*.csv)"));
        // No path means nothing was chosen; the method leaves quietly and the message line keeps
        // what it said.
        if (!chosen)
            return;
        const QString path = *chosen;
        const QString error = save_csv(path);
        if (error.isEmpty())
            say(tr("حُفظ الجدول في %1").arg(statistics_table::isolated(path)), false);
        else
            say(tr("لم يُحفظ الجدول: %1").arg(error), true);
    } catch (const std::exception &e) {
        say(QString::fromUtf8(e.what()), true);
    }
}

void StatisticsDialog::choose_png_file()
{
    try {
        const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
            + QStringLiteral("/statistics.png");
        const std::optional<QString> chosen
            = UserPrompt::get_save_file_name(this, tr("حفظ الرسم"), start, tr("PNG (*.png)"));
        if (!chosen)
            return;
        const QString path = *chosen;
        // Which chart is saved is decided here, after the prompt has closed, by the tab that is
        // current then.
        const QString error = save_chart(path);
        if (error.isEmpty())
            say(tr("حُفظ الرسم في %1").arg(statistics_table::isolated(path)), false);
        else
            say(tr("لم يُحفظ الرسم: %1").arg(error), true);
    } catch (const std::exception &e) {
        say(QString::fromUtf8(e.what()), true);
    }
}
