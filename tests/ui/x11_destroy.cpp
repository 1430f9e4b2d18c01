// Destroys a window on the X display as `xdotool windowclose` does: XDestroyWindow, without
// the close request a window manager sends. Kept apart, as the X headers' macros clash with Qt.
#include <X11/Xlib.h>

bool destroy_x11_window(unsigned long id)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XDestroyWindow(display, id);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
