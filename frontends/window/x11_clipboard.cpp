#include "frontends/window/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

namespace {

// A clipboard owner answers at once or not at all.
constexpr auto AnswerTime = std::chrono::seconds(1);

// Waits for the next event of `type` for `window`; false when none comes in time.
bool WaitForEvent(Display* display, Window window, int type, XEvent& event) {
    const auto deadline = std::chrono::steady_clock::now() + AnswerTime;
    for (;;) {
        if (XCheckTypedWindowEvent(display, window, type, &event)) {
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

// Appends the property's bytes and deletes it, which tells the owner of a transfer in parts
// to send the next; false when it holds no text.
bool TakeProperty(Display* display, Window window, Atom property, std::string& text,
                  std::size_t limit) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const long longs = static_cast<long>(limit / 4 + 1);
    if (XGetWindowProperty(display, window, property, 0, longs, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success) {
        return false;
    }
    const bool bytes = format == 8;
    if (bytes) {
        text.append(reinterpret_cast<const char*>(data), count);
    }
    XFree(data);
    return bytes;
}

std::string ReadSelection(Display* display, Window window, std::size_t limit) {
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "VIVARIX_CLIPBOARD", False);
    const Atom incremental = XInternAtom(display, "INCR", False);
    XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
    XFlush(display);
    XEvent event;
    if (!WaitForEvent(display, window, SelectionNotify, event) ||
        event.xselection.property == None) {
        return {};
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success) {
        return {};
    }
    XFree(data);
    std::string text;
    if (type != incremental) {
        TakeProperty(display, window, property, text, limit);
        text.resize(std::min(text.size(), limit + 1));
        return text;
    }
    // Deleting the INCR property starts the transfer; each part comes as a new value, and an
    // empty one ends it. The INCR property's own new value came before the answer.
    while (XCheckTypedWindowEvent(display, window, PropertyNotify, &event)) {
    }
    XDeleteProperty(display, window, property);
    XFlush(display);
    while (text.size() <= limit) {
        do {
            if (!WaitForEvent(display, window, PropertyNotify, event)) {
                return {};
            }
        } while (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue);
        const std::size_t before = text.size();
        if (!TakeProperty(display, window, property, text, limit) || text.size() == before) {
            break;
        }
        XFlush(display);
    }
    text.resize(std::min(text.size(), limit + 1));
    return text;
}

} // namespace

std::string ReadX11Clipboard(std::size_t limit) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    std::string text = ReadSelection(display, window, limit);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return text;
}

unsigned long X11ClipboardOwner() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return None;
    }
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
    XCloseDisplay(display);
    return owner;
}
