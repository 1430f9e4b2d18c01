#include "views/widgets/x11_selection.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>

#ifdef NURVELO_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#endif

#ifdef NURVELO_HAVE_X11
namespace {

// A connection of its own, apart from Qt's, for the length of one request.
class Connection
{
public:
    Connection() : display(XOpenDisplay(nullptr)) { }
    ~Connection()
    {
        if (display) {
            if (window)
                XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The next event of the given type for our window, waiting at most until the deadline.
    bool wait_for(int type, XEvent &event, const QDeadlineTimer &deadline)
    {
        for (;;) {
            while (XPending(display) > 0) {
                XNextEvent(display, &event);
                if (event.type == type)
                    return true;
            }
            const qint64 left = deadline.remainingTime();
            if (left == 0)
                return false;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            if (poll(&fd, 1, int(qMin<qint64>(left, 100))) < 0)
                return false;
        }
    }

    // The whole property (deleted once read); nothing when it cannot be read.
    std::optional<QByteArray> take_property(Atom property, Atom *type)
    {
        QByteArray bytes;
        long offset = 0;
        for (;;) {
            Atom actual = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(display, window, property, offset, 1 << 16, False,
                                   AnyPropertyType, &actual, &format, &count, &after, &data)
                != Success)
                return std::nullopt;
            *type = actual;
            if (data) {
                if (format == 8)
                    bytes.append(reinterpret_cast<const char *>(data), int(count));
                XFree(data);
            }
            if (after == 0 || format != 8)
                break;
            offset += long(count / 4);
        }
        XDeleteProperty(display, window, property);
        return bytes;
    }

    Display *display = nullptr;
    Window window = 0;
};

} // namespace
#endif

std::optional<QByteArray> x11_selection_utf8(bool primary, int timeout_ms)
{
#ifdef NURVELO_HAVE_X11
    if (QGuiApplication::platformName() != u"xcb")
        return std::nullopt;
    // A selection this program owns is answered by its own event loop, which waits here: Qt's
    // text of it is whole anyway.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (primary ? clipboard->ownsSelection() : clipboard->ownsClipboard())
        return std::nullopt;
    Connection x;
    if (!x.display)
        return std::nullopt;
    const Atom selection = primary ? XA_PRIMARY : XInternAtom(x.display, "CLIPBOARD", False);
    if (XGetSelectionOwner(x.display, selection) == None)
        return std::nullopt;
    const Atom utf8 = XInternAtom(x.display, "UTF8_STRING", False);
    const Atom incr = XInternAtom(x.display, "INCR", False);
    const Atom property = XInternAtom(x.display, "NURVELO_PASTE", False);
    x.window = XCreateSimpleWindow(x.display, DefaultRootWindow(x.display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x.display, x.window, PropertyChangeMask);
    XConvertSelection(x.display, selection, utf8, property, x.window, CurrentTime);
    XFlush(x.display);

    QDeadlineTimer deadline(timeout_ms);
    XEvent event;
    if (!x.wait_for(SelectionNotify, event, deadline) || event.xselection.property == None)
        return std::nullopt;
    Atom type = None;
    std::optional<QByteArray> bytes = x.take_property(property, &type);
    if (!bytes || type != incr)
        return type == utf8 ? bytes : std::nullopt;
    // A large text comes in pieces: each new value of the property is the next piece, and an
    // empty one ends it. The timeout is for each piece, so that a long text is not cut off.
    QByteArray whole;
    for (;;) {
        deadline.setRemainingTime(timeout_ms);
        if (!x.wait_for(PropertyNotify, event, deadline))
            return std::nullopt;
        if (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue)
            continue;
        const std::optional<QByteArray> piece = x.take_property(property, &type);
        if (!piece)
            return std::nullopt;
        if (piece->isEmpty())
            return whole;
        whole += *piece;
    }
#else
    Q_UNUSED(primary)
    Q_UNUSED(timeout_ms)
    return std::nullopt;
#endif
}
