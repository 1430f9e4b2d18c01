#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// The quit key (the window's Exit action, an application shortcut) also works while a modal
// dialog has the keys, which Qt's shortcuts cannot reach: the dialog is closed as its own close
// would (so its rules about unsaved state apply, and a dialog that stays open stops the quit),
// so is any modal dialog under it, and then the window closes through its one question about
// unsaved work. A progress dialog of work under way is left to end first.
class ModalQuitKey : public QObject
{
    Q_OBJECT

public:
    // Filters the application's events for as long as it lives; `quit` is the Exit action
    // (its keys) and `window` the window it closes.
    ModalQuitKey(QAction *quit, QWidget *window);

    // The Exit action's own command: closes the window.
    void quit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool is_quit_key(QEvent *event) const;
    // Closes the next modal dialog, or the window once none is left.
    void go_on();

    QPointer<QAction> m_action;
    QPointer<QWidget> m_window;
    // The event loop level a closed dialog was shown at: its exec() returns before the next
    // step, so that the code after it runs before anything else closes.
    int m_wait_level = 0;
    bool m_going = false;
    bool m_quitting = false;
};
