#include "views/row_centring.h"

#include <QAbstractItemDelegate>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QTimer>

RowCentring::RowCentring(QListView *view, QObject *parent) : QObject(parent), m_view(view)
{
    QScrollBar *bar = view->verticalScrollBar();
    // A new layout changes the height of the list, and with it the scroll bar's range.
    connect(bar, &QScrollBar::rangeChanged, this, &RowCentring::centre_soon);
    // The wheel, the arrows, a drag or a click in the bar: the reader takes over.
    connect(bar, &QScrollBar::actionTriggered, this, &RowCentring::release);
}

void RowCentring::centre(const QModelIndex &index)
{
    hold(index, QAbstractItemView::PositionAtCenter);
}

void RowCentring::keep_at_top(const QModelIndex &index)
{
    hold(index, QAbstractItemView::PositionAtTop);
}

void RowCentring::hold(const QModelIndex &index, QAbstractItemView::ScrollHint place)
{
    m_index = index;
    m_place = place;
    if (!index.isValid())
        return;
    if (QItemSelectionModel *selection = m_view->selectionModel())
        connect(selection, &QItemSelectionModel::currentChanged, this,
                &RowCentring::on_current_changed, Qt::UniqueConnection);
    if (QAbstractItemDelegate *delegate = m_view->itemDelegate())
        connect(delegate, &QAbstractItemDelegate::sizeHintChanged, this, &RowCentring::centre_soon,
                Qt::UniqueConnection);
    m_view->scrollTo(index, m_place);
}

void RowCentring::release()
{
    m_index = QPersistentModelIndex();
}

void RowCentring::on_current_changed(const QModelIndex &current)
{
    if (current != m_index)
        release();
}

void RowCentring::centre_soon()
{
    if (!m_index.isValid() || m_scheduled)
        return;
    // After the view has finished the layout that moved the row.
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        if (m_index.isValid())
            m_view->scrollTo(m_index, m_place);
    });
}
