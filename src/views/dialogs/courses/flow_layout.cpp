/*
 * Places items in rows and starts a new row when the next item would pass the right edge. One
 * routine serves both purposes: heightForWidth() runs it dry to measure, and setGeometry() runs it
 * to move the items, so the measured and the real wrapping agree.
 */
#include "views/dialogs/courses/flow_layout.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget *parent, int margin, int spacing) : QLayout(parent)
{
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(spacing);
}

// The layout owns its items, not the widgets in them. takeAt() returns null once the list is
// empty, which ends the loop.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return m_items.size();
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return do_layout(QRect(0, 0, width, 0), true);
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    do_layout(rect, false);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size(0, 0);
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    // The constructor sets four equal margins, so the left one stands for all.
    const int margin = contentsMargins().left();
    return size + QSize(2 * margin, 2 * margin);
}

int FlowLayout::do_layout(const QRect &rect, bool dry) const
{
    int x = rect.x();
    int y = rect.y();
    int line_height = 0;
    for (QLayoutItem *item : m_items) {
        const QWidget *widget = item->widget();
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const int gap_x = spacing()
            + style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                   Qt::Horizontal);
        const int gap_y = spacing()
            + style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);
        // A hidden widget's item reports an empty size, so it takes up no more than the gap.
        const QSize size = item->sizeHint();
        // With 40-pixel items, a gap of 6 and a right edge of 99, the second ends at 86 and fits;
        // the third would reach 132 and wraps. The height test keeps a too wide first item from
        // leaving an empty line.
        if (x + size.width() > rect.right() && line_height > 0) {
            x = rect.x();
            y += line_height + gap_y;
            line_height = 0;
        }
        if (!dry)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + gap_x;
        line_height = std::max(line_height, size.height());
    }
    return y + line_height - rect.y();
}
