#pragma once

#include <QObject>

#include <functional>

class Theme;
class QWidget;

// Follows the theme switch for a window that is often hidden: a switch reaches a shown window
// at once, and a hidden one only when it shows again, so that switching the theme does not
// restyle windows nobody sees. `apply` gets true for the dark theme.
class DeferredTheme final : public QObject
{
public:
    DeferredTheme(QWidget *window, const Theme *theme, std::function<void(bool dark)> apply);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void switched(bool dark);

    QWidget *m_window;
    std::function<void(bool)> m_apply;
    bool m_dark_applied;
    bool m_dark_wanted;
};
