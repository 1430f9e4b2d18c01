#include "views/row_centring.h"

#include <QAbstractItemDelegate>
#include <QEvent>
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
    view->viewport()->installEventFilter(this);
}

bool RowCentring::eventFilter(QObject *, QEvent *event)
{
    // Seen before the view lays its rows out for the new size: the row is still where the
    // reader saw it. A row held already (a jump, a size change under way) keeps its place.
    if (event->type() == QEvent::Resize && !holds())
        keep_in_place();
    return false;
}

void RowCentring::keep_in_place()
{
    const QRect room = m_view->viewport()->rect();
    QModelIndex row = m_view->currentIndex();
    if (!row.isValid() || !room.intersects(m_view->visualRect(row)))
        row = m_view->indexAt(QPoint(1, 1));
    if (!row.isValid())
        return;
    hold(row, QAbstractItemView::PositionAtTop, m_view->visualRect(row).top());
}

void RowCentring::place_row()
{
    if (!m_offset) {
        m_view->scrollTo(m_index, m_place);
        return;
    }
    QScrollBar *bar = m_view->verticalScrollBar();
    bar->setValue(bar->value() + m_view->visualRect(m_index).top() - *m_offset);
}

void RowCentring::centre(const QModelIndex &index)
{
    hold(index, QAbstractItemView::PositionAtCenter);
}

void RowCentring::keep_at_top(const QModelIndex &index)
{
    hold(index, QAbstractItemView::PositionAtTop);
}

void RowCentring::hold(const QModelIndex &index, QAbstractItemView::ScrollHint place,
                       std::optional<int> offset)
{
    m_index = index;
    m_place = place;
    m_offset = offset;
    if (!index.isValid())
        return;
    if (QItemSelectionModel *selection = m_view->selectionModel())
        connect(selection, &QItemSelectionModel::currentChanged, this,
                &RowCentring::on_current_changed, Qt::UniqueConnection);
    if (QAbstractItemDelegate *delegate = m_view->itemDelegate())
        connect(delegate, &QAbstractItemDelegate::sizeHintChanged, this, &RowCentring::centre_soon,
                Qt::UniqueConnection);
    place_row();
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
            place_row();
    });
}
