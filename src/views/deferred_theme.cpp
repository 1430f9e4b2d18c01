/*
 * Remembers two themes, the one last applied and the one wanted, both starting as the current
 * theme. A switch updates the wanted one. The callback runs only when the two differ, at once for
 * a visible window or else at its next Show event.
 */
#include "views/deferred_theme.h"

#include "utils/theme.h"

#include <QEvent>
#include <QWidget>

DeferredTheme::DeferredTheme(QWidget *window, const Theme *theme,
                             std::function<void(bool dark)> apply)
    : QObject(window)
    , m_window(window)
    , m_apply(std::move(apply))
    , m_dark_applied(theme->dark())
    , m_dark_wanted(m_dark_applied)
{
    connect(theme, &Theme::changed, this, &DeferredTheme::switched);
    window->installEventFilter(this);
}

void DeferredTheme::switched(bool dark)
{
    m_dark_wanted = dark;
    if (m_window->isVisible() && m_dark_applied != dark) {
        // Noted before the call, so a nested switch to the same theme applies nothing twice.
        m_dark_applied = dark;
        m_apply(dark);
    }
}

bool DeferredTheme::eventFilter(QObject *watched, QEvent *event)
{
    // Show arrives before the window is painted.
    if (watched == m_window && event->type() == QEvent::Show && m_dark_applied != m_dark_wanted) {
        m_dark_applied = m_dark_wanted;
        m_apply(m_dark_wanted);
    }
    return QObject::eventFilter(watched, event);
}
