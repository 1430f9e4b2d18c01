#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class MainWindow;
class TerminationSignals;

// Ends the program as a close that cannot ask (MainWindow::end_without_asking) when the
// desktop ends it: SIGTERM and SIGHUP (a logout, a shutdown, `kill`), the session manager's
// request to commit or save before it quits, and the window destroyed from outside without a
// close request (`xdotool windowclose`), which would leave the program running with no
// window. Made once for the program's window, which owns it.
class SessionEnd final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit SessionEnd(MainWindow &window);
    ~SessionEnd() override;

    bool nativeEventFilter(const QByteArray &type, void *message, long *result) override;

private:
    MainWindow &m_window;
    TerminationSignals *m_signals = nullptr;
};
