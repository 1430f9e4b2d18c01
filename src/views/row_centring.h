#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPersistentModelIndex>

#include <optional>

class QListView;

// Keeps one row of a list in the middle of the view (or at its top). Rows far from the screen
// are first laid out with estimated heights and get their true ones a little later; each new
// layout moves the rows, so the row is placed again after every one, until the reader scrolls,
// picks another row or the list is filled anew.
//
// A view that changes size (the window narrowed or widened, the toolbar on one row or two)
// wraps its rows anew, and the rows above the reader's move by pixels: the current row, when it
// is on screen (else the top row), is then kept where it was in the view in the same way.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hold(const QModelIndex &index, QAbstractItemView::ScrollHint place,
              std::optional<int> offset = std::nullopt);
    void keep_in_place();
    void place_row();
    void centre_soon();
    void on_current_changed(const QModelIndex &current);

    QListView *m_view;
    QPersistentModelIndex m_index;
    QAbstractItemView::ScrollHint m_place = QAbstractItemView::PositionAtCenter;
    // Kept this far from the top of the view instead, when set.
    std::optional<int> m_offset;
    bool m_scheduled = false;
};
