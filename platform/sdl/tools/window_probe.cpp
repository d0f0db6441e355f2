// Looks at and acts on an X window for the window test, as a person at the screen would.
//
//   window_probe colors [--save FILE.ppm] WINDOW_ID [LEFT TOP RIGHT BOTTOM]
//       prints how many pixels of each colour lie in a part of the window, most frequent
//       first, as "RRGGBB count" lines; the part is given in percent of the window's width
//       and height (default: all of it)
//   window_probe close WINDOW_ID
//       asks the window to close, as a window manager's close button does

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Ends without a newline because Fail adds one.
constexpr const char* Usage =
    "usage: window_probe colors [--save FILE.ppm] WINDOW_ID [LEFT TOP RIGHT BOTTOM]\n"
    "       window_probe close WINDOW_ID";

// Returns the exit status, so that callers can report and return in one statement.
int Fail(const char* message) {
    std::fprintf(stderr, "window_probe: %s\n", message);
    return 2;
}

// Scales the bits of a pixel under a channel's mask to 0 to 255, whatever the visual's depth. With
// the five-bit mask F800h, pixel 8000h gives 16 * 255 / 31 = 131 and F800h gives 255.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
    // An empty mask has no lowest set bit: the shift would equal the type's width, which is
    // undefined, and the division would be by zero.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    // Multiplied before dividing, as the integer division would otherwise leave only 0 or 1.
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

// Counts each pixel of the part under its RRGGBB value while writing the same pixels to the PPM,
// then prints the counts. `percent` holds left, top, right and bottom.
int PrintColors(Display* display, Window window, const char* save_path, const int percent[4]) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return Fail("no such window");
    }
    // The whole window is fetched even for a part of it, so the loops below can use window
    // coordinates directly.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return Fail("cannot read the window's pixels");
    }
    // Right and bottom are exclusive, so neighbouring parts share an edge without counting a pixel
    // twice: in a window 801 wide, 0 to 50 percent covers columns 0 to 399 and 50 to 100 covers
    // 400 to 800.
    const int left = attributes.width * percent[0] / 100;
    const int top = attributes.height * percent[1] / 100;
    const int right = attributes.width * percent[2] / 100;
    const int bottom = attributes.height * percent[3] / 100;
    std::FILE* ppm = save_path != nullptr ? std::fopen(save_path, "wb") : nullptr;
    if (ppm != nullptr) {
        // A binary PPM is this header followed by three raw bytes a pixel, row by row from the
        // top, which is the order of the loops below.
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
    // A map is ordered by its key, the colour, so the pairs are copied out to be ordered by count.
    // Colours with equal counts come in no particular order.
    std::vector<std::pair<std::uint32_t, long>> sorted(counts.begin(), counts.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [color, count] : sorted) {
        std::printf("%06X %ld\n", color, count);
    }
    return 0;
}

// Sends the WM_DELETE_WINDOW message of the window manager protocols. The window's program decides
// what to do with it, so 0 means that the request was sent, not that the window has closed.
int Close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes the data five longs, of which the protocol uses the first for the atom and
    // the second for a timestamp.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window.
    if (XSendEvent(display, window, False, NoEventMask, &event) == 0) {
        return Fail("cannot send the close request");
    }
    // Flushes the request and waits until the server has processed it.
    XSync(display, False);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Each view covers a whole argv string, so its data() ends in a null character, as fopen,
    // strtoul and atoi below need.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        return Fail(Usage);
    }
    const std::string_view command = args[0];
    args.erase(args.begin());
    const char* save_path = nullptr;
    // Taken out together with its file name, so the counts checked next are the same with and
    // without it. It is recognised for colors only; after close it fails the count.
    if (command == "colors" && args.size() >= 2 && args[0] == "--save") {
        save_path = args[1].data();
        args.erase(args.begin(), args.begin() + 2);
    }
    // The window alone, or the window and all four percentages.
    const bool colors = command == "colors" && (args.size() == 1 || args.size() == 5);
    if (!colors && !(command == "close" && args.size() == 1)) {
        return Fail(Usage);
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return Fail("cannot open the display");
    }
    // Base 0 takes the ID in decimal or, with 0x in front, in hexadecimal.
    const Window window = std::strtoul(args[0].data(), nullptr, 0);
    int status = 0;
    if (colors) {
        int percent[4] = {0, 0, 100, 100};
        // Either no percentages or exactly four follow the ID here, so the index stays within 0 to
        // 3.
        for (std::size_t i = 1; i < args.size(); ++i) {
            percent[i - 1] = std::atoi(args[i].data());
        }
        status = PrintColors(display, window, save_path, percent);
    } else {
        status = Close(display, window);
    }
    XCloseDisplay(display);
    return status;
}
