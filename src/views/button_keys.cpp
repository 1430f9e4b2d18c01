#include "views/button_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace {

bool plain(const QKeyEvent *key)
{
    // The keypad's Enter carries the keypad modifier.
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool is_enter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

ButtonKeys::ButtonKeys(QWidget *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_window || widget->window() != m_window || !widget->isEnabled())
        return false;
    auto *button = qobject_cast<QAbstractButton *>(widget);
    auto *combo = qobject_cast<QComboBox *>(widget);
    if (!button && !combo)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!plain(key))
        return false;
    const bool space = key->key() == Qt::Key_Space;
    if (type == QEvent::ShortcutOverride) {
        // The widget's own key: no shortcut of the window may take it.
        if (space || (button && is_enter(key))) {
            event->accept();
            return true;
        }
        return false;
    }
    // A button presses itself on Space; Enter clicks it here (a checkbox toggles).
    if (button && is_enter(key)) {
        button->click();
        return true;
    }
    return false;
}
