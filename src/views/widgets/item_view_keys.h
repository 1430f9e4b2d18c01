#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;

// The keys of a table or list in a dialog, as in any form: Tab, Shift+Tab, Ctrl+Tab and
// Ctrl+Shift+Tab move the focus on to the next widget (or back) instead of from cell to cell;
// Space, with or without Ctrl, chooses the current row and never unchooses it (a row that
// vanishes from the selection leaves the dialog's buttons dead); Enter and Return run the
// view's action when one is given. It lives as a child of the view it watches.
class ItemViewKeys final : public QObject
{
    Q_OBJECT

public:
    static void keep(QAbstractItemView *view, std::function<void()> on_enter = {});

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ItemViewKeys(QAbstractItemView *view, std::function<void()> on_enter);

    QAbstractItemView *m_view;
    std::function<void()> m_on_enter;
};
