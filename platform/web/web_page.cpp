#include "platform/web/web_page.h"

#include "platform/console.h"
#include "platform/render.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

// What the page (page.js) does for the front end, through library.js.
extern "C" {
// Suspends the program (Asyncify) until the page wakes it; see WaitKind.
void vivarix_web_wait(int kind, int delay_ms);
// RGBA bytes, rows of `width`; the border as 0x00RRGGBB.
void vivarix_web_show_picture(const std::uint32_t* rgba, int width, int height,
                              std::uint32_t border);
void vivarix_web_tone(int freq_hz);
void vivarix_web_show_title(const char* title);
}

namespace {

// The page's ways of waking the program; their numbers are page.js's too.
enum WaitKind {
    WaitKey = 0,   // the next key the page posts
    WaitFrame = 1, // the next animation frame, at most about 60 a second
    WaitTurn = 2,  // at once, once the browser has had its turn
    WaitDelay = 3, // after delay_ms
};

constexpr double FrameSeconds = 1.0 / 60.0;

// Pace levels 0 to MaxPacedLevel show 1, 2, 4, ... groups of generations per frame; the level
// above them runs unthrottled.
constexpr int MaxPacedLevel = 6;
constexpr int UnthrottledLevel = MaxPacedLevel + 1;

// An unthrottled program that keeps testing for a key with next to nothing in between is
// waiting for one, not running the field. The browser's clock is coarse (0.1 ms), so the tests
// are timed in runs: a run of key tests that the field could never fill (three generations take
// tens of microseconds in WebAssembly) means a polling loop, which then waits for frames.
constexpr int PollingRunTests = 1000;
constexpr double PollingRunSeconds = 1e-3;

Picture picture;                                      // 512 KB: static, not on the stack
std::uint32_t shown[MaxPictureWidth * PictureHeight]; // what the canvas shows, RGBA
int shown_width = 0;
std::uint32_t shown_border = 0;

} // namespace

double WebPage::ClockSeconds() {
    return emscripten_get_now() / 1000.0;
}

void WebPage::KeyTestFoundNone(int empty_tests) {
    const double now = ClockSeconds();
    if (pace_level_ < UnthrottledLevel) {
        if (++groups_this_frame_ >= 1 << pace_level_) {
            WaitForFrame();
        }
    } else if (Polling(empty_tests, now)) {
        WaitForFrame();
    } else if (now >= next_turn_s_) {
        // Flat out, but the page still takes keys and shows about 60 frames a second.
        Present();
        vivarix_web_wait(WaitTurn, 0);
        next_turn_s_ = ClockSeconds() + FrameSeconds;
    }
}

bool WebPage::Polling(int empty_tests, double now) {
    if (empty_tests < polling_mark_tests_) { // a key was read since the mark
        polling_mark_tests_ = empty_tests;
        polling_mark_s_ = now;
        polling_ = false;
    } else if (empty_tests - polling_mark_tests_ >= PollingRunTests) {
        polling_ = now - polling_mark_s_ < PollingRunSeconds;
        polling_mark_tests_ = empty_tests;
        polling_mark_s_ = now;
    }
    return polling_;
}

void WebPage::WaitForFrame() {
    Present();
    vivarix_web_wait(WaitFrame, 0);
    groups_this_frame_ = 0;
}

void WebPage::WaitForKey() {
    Present();
    const unsigned long posted = keys_posted_;
    while (keys_posted_ == posted) {
        vivarix_web_wait(WaitKey, 0);
    }
    // The pace counts from the key on: the program has done nothing while it waited.
    groups_this_frame_ = 0;
}

void WebPage::Delay(int delay_ms) {
    Present();
    vivarix_web_wait(WaitDelay, delay_ms);
}

void WebPage::Tone(int freq_hz) {
    vivarix_web_tone(freq_hz);
}

void WebPage::PostKey(std::uint8_t code) {
    PostKeyCode(code);
    ++keys_posted_;
}

void WebPage::PostExtended(std::uint8_t scan_code) {
    PostExtendedKey(scan_code);
    ++keys_posted_;
}

void WebPage::ChangePace(int step) {
    pace_level_ = std::clamp(pace_level_ + step, 0, UnthrottledLevel);
    groups_this_frame_ = 0;
    ShowPace();
}

void WebPage::ShowPace() const {
    const std::string pace =
        pace_level_ == UnthrottledLevel ? "unthrottled" : std::to_string(1 << pace_level_) + "x";
    vivarix_web_show_title(("VIVARIX - " + pace).c_str());
}

// Converts the picture to the canvas's byte order and hands it over only when it changed: a
// program waiting in a menu shows the same picture frame after frame.
void WebPage::Present() {
    RenderPicture(picture);
    bool same = picture.width == shown_width && picture.border == shown_border;
    const int count = picture.width * picture.height;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t rgb = picture.pixels[i];
        // 0x00RRGGBB to the bytes R, G, B, A of a little-endian word.
        const std::uint32_t rgba =
            0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
        if (shown[i] != rgba) {
            shown[i] = rgba;
            same = false;
        }
    }
    if (same) {
        return;
    }
    shown_width = picture.width;
    shown_border = picture.border;
    vivarix_web_show_picture(shown, picture.width, picture.height, picture.border);
}
