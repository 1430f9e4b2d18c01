/*
 * Watches the application's events for the quit key while a modal dialog is active, then unwinds
 * the open dialogs one at a time before closing the window. eventFilter() notes on each modal
 * window the loop level at which it was shown. A matching key press starts go_on(), which closes
 * the active dialog, waits by timer until the loop is back at that level, and repeats until no
 * modal is left and quit() runs.
 */
#include "views/modal_quit_key.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

// The event loop level at which a modal window was shown (its own exec() runs one above).
const char *const kShownLevel = "nurvelo_shown_loop_level";

int loop_level()
{
    return QThread::currentThread()->loopLevel();
}

} // namespace

ModalQuitKey::ModalQuitKey(QAction *quit, QWidget *window)
    : QObject(window), m_action(quit), m_window(window)
{
    qApp->installEventFilter(this);
}

void ModalQuitKey::quit()
{
    if (!m_window || m_quitting)
        return;
    m_quitting = true;
    const auto done = qScopeGuard([this] { m_quitting = false; });
    m_window->close();
}

bool ModalQuitKey::is_quit_key(QEvent *event) const
{
    if (!m_action)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad bit is dropped so that a key on the number pad still matches a shortcut written
    // without it.
    const QKeySequence pressed(int(key->modifiers() & ~Qt::KeypadModifier) | key->key());
    return m_action->shortcuts().contains(pressed);
}

bool ModalQuitKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow() && widget->isModal())
            widget->setProperty(kShownLevel, loop_level());
        return false;
    }
    if (event->type() != QEvent::KeyPress || !QApplication::activeModalWidget()
        || QApplication::activePopupWidget() || !is_quit_key(event))
        return false;
    // Already on its way (or asking its question): the key is not taken twice.
    if (!m_going && !m_quitting) {
        m_going = true;
        m_wait_level = loop_level();
        go_on();
    }
    event->accept();
    return true;
}

void ModalQuitKey::go_on()
{
    // A dialog shown at level 1 runs its exec() at level 2, so this polls every 10 ms until that
    // exec() has returned.
    if (loop_level() > m_wait_level) {
        QTimer::singleShot(10, this, &ModalQuitKey::go_on);
        return;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        m_going = false;
        quit();
        return;
    }
    // Read before close(), which may delete the dialog.
    const QVariant shown = modal->property(kShownLevel);
    if (qobject_cast<QProgressDialog *>(modal) || !modal->close()) {
        m_going = false;
        return;
    }
    m_wait_level = shown.isValid() ? shown.toInt() : loop_level();
    QTimer::singleShot(0, this, &ModalQuitKey::go_on);
}
