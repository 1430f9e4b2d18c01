/*
 * Catches key presses on their way to a table or list and decides which of them the view's own
 * handling still gets. keep() attaches one filter object to a view; from then on eventFilter()
 * sees each event of that view before the view does. A branch that returns true ends the event
 * there, while a break or an unlisted key lets it go on to the view unchanged. Ctrl+Tab is
 * replaced by a plain key that passes through the same filter a second time.
 */
#include "views/widgets/item_view_keys.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>

#include <exception>

void ItemViewKeys::keep(QAbstractItemView *view, std::function<void()> on_enter)
{
    // No pointer is kept: the constructor makes the view the parent, and the view deletes the
    // filter with itself.
    new ItemViewKeys(view, std::move(on_enter));
}

ItemViewKeys::ItemViewKeys(QAbstractItemView *view, std::function<void()> on_enter)
    : QObject(view), m_view(view), m_on_enter(std::move(on_enter))
{
    // Without this the view would use plain Tab to move between cells; the filter lets plain Tab
    // through and relies on the view to pass the focus on.
    view->setTabKeyNavigation(false);
    view->installEventFilter(this);
}

bool ItemViewKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The Enter of the number pad carries KeypadModifier; with it masked out, that key still
    // counts as pressed without modifiers below.
    const Qt::KeyboardModifiers modifiers
        = key->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (modifiers & Qt::ControlModifier) {
            // Qt gives Ctrl+Tab to the view, which would move its cursor; it goes as plain Tab.
            const bool back = key->key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
            QKeyEvent plain(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ShiftModifier : Qt::NoModifier);
            // This comes back into this filter, but without Ctrl, so it falls through to the view.
            // Ctrl+Shift+Tab, for example, is sent again as Backtab with Shift alone. The call is
            // synchronous, so the event may live on the stack.
            QCoreApplication::sendEvent(m_view, &plain);
            return true;
        }
        break;
    case Qt::Key_Space:
        // Ctrl is dropped before the test, so Space and Ctrl+Space come in here, while Shift+Space
        // goes on to the view.
        if ((modifiers & ~Qt::ControlModifier) == Qt::NoModifier) {
            const QModelIndex current = m_view->currentIndex();
            if (current.isValid() && m_view->selectionModel()
                && (current.flags() & Qt::ItemIsSelectable)) {
                // ClearAndSelect gives the same result however often it is repeated, where a
                // toggle would empty the selection on the second press.
                QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
                if (m_view->selectionBehavior() == QAbstractItemView::SelectRows)
                    how |= QItemSelectionModel::Rows;
                m_view->selectionModel()->select(current, how);
            }
            // Space ends here even when there is no current item or it can't be selected, so the
            // view's own handling of it doesn't run.
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_on_enter && modifiers == Qt::NoModifier) {
            // Qt does not support an exception passing out of an event handler into its event
            // loop, so a failing action is logged here.
            try {
                m_on_enter();
            } catch (const std::exception &e) {
                qWarning().noquote() << "Enter in a list failed:" << e.what();
            }
            // Enter is used up even after a failure; passed on, it could reach the dialog and
            // press its default button.
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
