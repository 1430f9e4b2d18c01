#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPersistentModelIndex>

class QListView;

// Keeps one row of a list in the middle of the view (or at its top). Rows far from the screen
// are first laid out with estimated heights and get their true ones a little later; each new
// layout moves the rows, so the row is placed again after every one, until the reader scrolls,
// picks another row or the list is filled anew.
class RowCentring : public QObject
{
    Q_OBJECT

public:
    explicit RowCentring(QListView *view, QObject *parent = nullptr);

    // Centres the row now and keeps it there.
    void centre(const QModelIndex &index);
    // Puts the row at the top of the view now and keeps it there.
    void keep_at_top(const QModelIndex &index);
    void release();
    bool holds() const { return m_index.isValid(); }

private:
    void hold(const QModelIndex &index, QAbstractItemView::ScrollHint place);
    void centre_soon();
    void on_current_changed(const QModelIndex &current);

    QListView *m_view;
    QPersistentModelIndex m_index;
    QAbstractItemView::ScrollHint m_place = QAbstractItemView::PositionAtCenter;
    bool m_scheduled = false;
};
