/*
 * Builds a non-modal window with a two-column table of keyboard shortcuts. The constructor fixes
 * the look and the table's columns, then calls fill_table() once, which turns the rows of
 * compact_help_rows() into cells and sizes the key column from their text. The rows are not read
 * again afterwards, so the table keeps what it was given when the window was built.
 */
#include "views/dialogs/help/compact_help_dialog.h"

#include "utils/compact_help_table.h"
#include "views/shorts_table_delegate.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Black text in Amiri on light surfaces in both themes: the main window's dark style sheet
// would otherwise reach this window, put the black text on dark grey and drop the font of
// the cells.
const QString kStyle = QStringLiteral(
    "QWidget { background-color: #F2F3F4; color: #000000; font-family: \"Amiri\"; "
    "font-size: 14pt; }"
    "QTableWidget { background-color: #FFFFFF; gridline-color: #D5D8DC; "
    "selection-background-color: #D6EAF8; }"
    "QHeaderView::section { background-color: #E5E8E8; color: #000000; padding: 4px; "
    "border: none; border-bottom: 1px solid #BFC9CA; }"
    "QPushButton { background-color: #E5E8E8; border: 1px solid #AAB7B8; border-radius: 4px; "
    "padding: 4px 24px; }"
    "QPushButton:hover { background-color: #D5DBDB; }"
    "QPushButton:focus { border: 1px solid #5D6D7E; }");

} // namespace

CompactHelpDialog::CompactHelpDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("اختصارات لوحة المفاتيح"));
    resize(700, 600);
    setModal(false);
    // The style sheet names this font too, but fill_table() reads font() and the table's font
    // while the window is still being built; child widgets inherit the one set here.
    setFont(QFont(QStringLiteral("Amiri"), 14));
    setStyleSheet(kStyle);

    m_table = new QTableWidget(this);
    m_table->setLayoutDirection(Qt::RightToLeft);
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({tr("الاختصار"), tr("الوظيفة")});
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The description column takes the width that is left, so only column 0 needs a width of its
    // own, set at the end of fill_table().
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->setItemDelegate(new ShortsTableDelegate(15, 15, m_table));
    fill_table();

    auto *close_button = new QPushButton(tr("إغلاق"), this);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(close_button, 0, Qt::AlignHCenter);
}

// Needs m_table with its two columns and its font already set. Each row of the source list keeps
// its index in the table, blank rows included.
void CompactHelpDialog::fill_table()
{
    const QVector<CompactHelpRow> &rows = compact_help_rows();
    m_table->setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        const CompactHelpRow &entry = rows.at(row);
        switch (entry.kind) {
        case CompactHelpRow::Kind::Heading: {
            auto *item = new QTableWidgetItem(entry.shortcut);
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(QColor(QStringLiteral("#5D6D7E")));
            QFont bold = font();
            bold.setBold(true);
            item->setFont(bold);
            m_table->setItem(row, 0, item);
            // One row high and two columns wide: the heading's single item in column 0 covers the
            // whole line, so column 1 gets none.
            m_table->setSpan(row, 0, 1, 2);
            break;
        }
        // The row exists through setRowCount() but holds no items, so table()->item() gives null
        // for both of its cells.
        case CompactHelpRow::Kind::Empty:
            break;
        case CompactHelpRow::Kind::Entry: {
            auto *key = new QTableWidgetItem(left_to_right_embedded(entry.shortcut));
            key->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_table->setItem(row, 0, key);
            m_table->setItem(row, 1, new QTableWidgetItem(entry.description));
            break;
        }
        }
    }
    // Wide enough for the longest key, whatever the headings spanning both columns hold.
    int widest = 0;
    const QFontMetrics metrics(m_table->font());
    for (const CompactHelpRow &entry : rows) {
        if (entry.kind == CompactHelpRow::Kind::Entry)
            widest = qMax(widest, metrics.horizontalAdvance(entry.shortcut));
    }
    // Both sides get 15 pixels and 16 more are added: a longest key of 120 pixels gives 120 + 30 +
    // 16 = 166. With no entries at all the column would be 46 wide.
    m_table->setColumnWidth(0, widest + 2 * 15 + 16);
}
