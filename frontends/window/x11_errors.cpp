#include "frontends/window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler previous_handler = nullptr;

// SDL's X11 driver ends its own wait for events by sending an event to the window over a
// second connection. When the window is closed during such a wait, the server may take that
// event only after the window is gone; the error comes back on that connection later (when SDL
// closes it, at the latest), and Xlib's default handler ends the program with status 1. An
// event sent to a window that no longer exists has no one to miss it (a clipboard or drop
// partner that left is the same case); every other error goes to the handler before.
int IgnoreSendEventToVanishedWindow(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

} // namespace

void IgnoreEventsToVanishedWindows() {
    if (previous_handler == nullptr) {
        previous_handler = XSetErrorHandler(IgnoreSendEventToVanishedWindow);
    }
}
