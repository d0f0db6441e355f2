// Looks at and acts on an X window for the window test, as a person at the screen would.
//
//   window_probe colors [--save FILE.ppm] WINDOW_ID [LEFT TOP RIGHT BOTTOM]
//       prints how many pixels of each colour lie in a part of the window, most frequent
//       first, as "RRGGBB count" lines; the part is given in percent of the window's width
//       and height (default: all of it)
//   window_probe close WINDOW_ID
//       asks the window to close, as a window manager's close button does
//   window_probe drop WINDOW_ID FILE
//       drags the file from a file manager and drops it in the middle of the window (the XDND
//       protocol, as the file manager speaks it), and waits until the window has taken it
//   window_probe clipboard LIMIT
//       prints how many bytes of the clipboard's text the window reads where SDL reads none,
//       at most LIMIT + 1

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include "frontends/window/x11_clipboard.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage: window_probe colors [--save FILE.ppm] WINDOW_ID [LEFT TOP RIGHT BOTTOM]\n"
    "       window_probe close WINDOW_ID\n"
    "       window_probe drop WINDOW_ID FILE\n"
    "       window_probe clipboard LIMIT";

int Fail(const char* message) {
    std::fprintf(stderr, "window_probe: %s\n", message);
    return 2;
}

std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

int PrintColors(Display* display, Window window, const char* save_path, const int percent[4]) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return Fail("no such window");
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return Fail("cannot read the window's pixels");
    }
    const int left = attributes.width * percent[0] / 100;
    const int top = attributes.height * percent[1] / 100;
    const int right = attributes.width * percent[2] / 100;
    const int bottom = attributes.height * percent[3] / 100;
    std::FILE* ppm = save_path != nullptr ? std::fopen(save_path, "wb") : nullptr;
    if (ppm != nullptr) {
        std::fprintf(ppm, "P6\n%d %d\n255\n", right - left, bottom - top);
    }
    std::map<std::uint32_t, long> counts;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const std::uint32_t r = Channel(pixel, image->red_mask);
            const std::uint32_t g = Channel(pixel, image->green_mask);
            const std::uint32_t b = Channel(pixel, image->blue_mask);
            ++counts[r << 16 | g << 8 | b];
            if (ppm != nullptr) {
                const unsigned char rgb[3] = {static_cast<unsigned char>(r),
                                              static_cast<unsigned char>(g),
                                              static_cast<unsigned char>(b)};
                std::fwrite(rgb, 1, 3, ppm);
            }
        }
    }
    if (ppm != nullptr) {
        std::fclose(ppm);
    }
    XDestroyImage(image);
    std::vector<std::pair<std::uint32_t, long>> sorted(counts.begin(), counts.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [color, count] : sorted) {
        std::printf("%06X %ld\n", color, count);
    }
    return 0;
}

int Close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(display, window, False, NoEventMask, &event) == 0) {
        return Fail("cannot send the close request");
    }
    XSync(display, False);
    return 0;
}

// The drag source's side of a drop: enter, position, the window's status, drop, the file's URI
// handed over when the window asks for the selection, and the window's finish.
class DropSource {
  public:
    DropSource(Display* display, Window target) : display_(display), target_(target) {
        source_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        selection_ = Atom("XdndSelection");
        uri_list_ = Atom("text/uri-list");
    }
    ~DropSource() { XDestroyWindow(display_, source_); }
    DropSource(const DropSource&) = delete;
    DropSource& operator=(const DropSource&) = delete;

    int Drop(const std::string& uri) {
        uri_ = uri + "\r\n";
        XSetSelectionOwner(display_, selection_, source_, CurrentTime);
        // Version 5, one type, listed in the message itself.
        Send("XdndEnter", {static_cast<long>(source_), 5L << 24, static_cast<long>(uri_list_)});
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, target_, &attributes);
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, target_, DefaultRootWindow(display_), attributes.width / 2,
                              attributes.height / 2, &x, &y, &child);
        Send("XdndPosition", {static_cast<long>(source_), 0, static_cast<long>(x) << 16 | y,
                              CurrentTime, static_cast<long>(Atom("XdndActionCopy"))});
        XEvent status;
        if (!WaitFor("XdndStatus", status)) {
            return Fail("the window does not answer the drag");
        }
        if ((status.xclient.data.l[1] & 1) == 0) {
            return Fail("the window refuses the drop");
        }
        Send("XdndDrop", {static_cast<long>(source_), 0, CurrentTime});
        XEvent finished;
        if (!WaitFor("XdndFinished", finished)) {
            return Fail("the window does not finish the drop");
        }
        return 0;
    }

  private:
    ::Atom Atom(const char* name) { return XInternAtom(display_, name, False); }

    void Send(const char* message, std::initializer_list<long> data) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target_;
        event.xclient.message_type = Atom(message);
        event.xclient.format = 32;
        std::copy(data.begin(), data.end(), event.xclient.data.l);
        XSendEvent(display_, target_, False, NoEventMask, &event);
        XFlush(display_);
    }

    // Serves the window's requests for the selection meanwhile; false after 5 seconds.
    bool WaitFor(const char* message, XEvent& found) {
        const ::Atom wanted = Atom(message);
        for (int waited_ms = 0; waited_ms < 5000;) {
            if (XPending(display_) == 0) {
                usleep(10000);
                waited_ms += 10;
                continue;
            }
            XNextEvent(display_, &found);
            if (found.type == SelectionRequest) {
                Answer(found.xselectionrequest);
            } else if (found.type == ClientMessage && found.xclient.message_type == wanted) {
                return true;
            }
        }
        return false;
    }

    void Answer(const XSelectionRequestEvent& request) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        if (request.target == uri_list_) {
            XChangeProperty(display_, request.requestor, request.property, uri_list_, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(uri_.data()),
                            static_cast<int>(uri_.size()));
            reply.xselection.property = request.property;
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    Display* display_;
    Window target_;
    Window source_;
    ::Atom selection_;
    ::Atom uri_list_;
    std::string uri_;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        return Fail(Usage);
    }
    const std::string_view command = args[0];
    args.erase(args.begin());
    if (command == "clipboard" && args.size() == 1) {
        std::printf("%zu\n", ReadX11Clipboard(std::strtoul(args[0].data(), nullptr, 0)).size());
        return 0;
    }
    const char* save_path = nullptr;
    if (command == "colors" && args.size() >= 2 && args[0] == "--save") {
        save_path = args[1].data();
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool colors = command == "colors" && (args.size() == 1 || args.size() == 5);
    const bool drop = command == "drop" && args.size() == 2;
    if (!colors && !drop && !(command == "close" && args.size() == 1)) {
        return Fail(Usage);
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return Fail("cannot open the display");
    }
    const Window window = std::strtoul(args[0].data(), nullptr, 0);
    int status = 0;
    if (colors) {
        int percent[4] = {0, 0, 100, 100};
        for (std::size_t i = 1; i < args.size(); ++i) {
            percent[i - 1] = std::atoi(args[i].data());
        }
        status = PrintColors(display, window, save_path, percent);
    } else if (drop) {
        DropSource source(display, window);
        status = source.Drop("file://" + std::string(args[1]));
    } else {
        status = Close(display, window);
    }
    XCloseDisplay(display);
    return status;
}
