/*
 * Draws each cell through the stock delegate, after changing a copy of its style option.
 */
#include "views/shorts_table_delegate.h"

ShortsTableDelegate::ShortsTableDelegate(int left, int right, QObject *parent)
    : QStyledItemDelegate(parent), m_left(left), m_right(right)
{
}

void ShortsTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    opt.palette.setColor(QPalette::HighlightedText, QColor(QStringLiteral("#000")));
    // With both margins at 25, a cell 200 wide is painted 150 wide.
    opt.rect.adjust(m_left, 0, -m_right, 0);
    QStyledItemDelegate::paint(painter, opt, index);
}
