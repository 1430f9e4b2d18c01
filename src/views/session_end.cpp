#include "views/session_end.h"

#include "utils/termination_signals.h"
#include "views/main_window.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>

#include <cstdint>

namespace {

// The X11 protocol's DestroyNotify event as the xcb platform hands it over; its layout is
// fixed by the protocol, so the xcb headers are not needed for it.
struct DestroyNotifyEvent
{
    std::uint8_t response_type;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};
constexpr std::uint8_t kDestroyNotify = 17;

} // namespace

SessionEnd::SessionEnd(MainWindow &window) : QObject(&window), m_window(window)
{
    m_signals = new TerminationSignals(this);
    connect(m_signals, &TerminationSignals::termination_requested, this, [this](int number) {
        qInfo().noquote() << "Ending on signal" << number;
        m_window.end_without_asking();
    });
    // The session manager waits for this to return: the work is kept before it does. Its
    // request to save the session's state is left alone: it also comes at checkpoints, when
    // nothing ends.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &) { m_window.end_without_asking(); }, Qt::DirectConnection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

SessionEnd::~SessionEnd()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool SessionEnd::nativeEventFilter(const QByteArray &type, void *message, long *)
{
    if (type != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const DestroyNotifyEvent *>(message);
    // internalWinId() rather than winId(): the filter must never make a native window.
    const WId own = m_window.internalWinId();
    if ((event->response_type & 0x7f) != kDestroyNotify || own == 0 || event->window != own)
        return false;
    qInfo().noquote() << "The window was destroyed from outside; ending";
    QTimer::singleShot(0, &m_window, [this] { m_window.end_without_asking(); });
    return false;
}
