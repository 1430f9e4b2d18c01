#pragma once

#include <QStyledItemDelegate>

// Paints the cells of the shortcut table with side margins and black selected text.
class ShortsTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ShortsTableDelegate(int left = 25, int right = 25, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    int left() const { return m_left; }
    int right() const { return m_right; }

private:
    int m_left;
    int m_right;
};
