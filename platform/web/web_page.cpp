#include "platform/web/web_page.h"

#include "platform/pace/pace.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/desktop.h"
#include "platform/pc/files.h"
#include "platform/pc/render.h"
#include "platform/screen/screen_buffer.h"

#include <emscripten.h>

#include <cstring>
#include <string>
#include <utility>

// What the page (page.js) does for the front end, through library.js.
extern "C" {
// Suspends the program (Asyncify) until the page wakes it; see WaitKind.
void vivarix_web_wait(int kind, int delay_ms);
// RGBA bytes, rows of `width`; the border as 0x00RRGGBB.
void vivarix_web_show_picture(const std::uint32_t* rgba, int width, int height,
                              std::uint32_t border);
void vivarix_web_tone(int freq_hz);
void vivarix_web_show_title(const char* title);
void vivarix_web_show_status(const char* status);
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

Picture picture;                                      // 512 KB: static, not on the stack
std::uint32_t shown[MaxPictureWidth * PictureHeight]; // what the canvas shows, RGBA
int shown_width = 0;
std::uint32_t shown_border = 0;

// The program as the last key test found it, since the last key was taken.
std::uint8_t tested_screen[ScreenBufferBytes];
VideoState tested_video;
bool tested = false;

bool SameVideoState(const VideoState& a, const VideoState& b) {
    return a.mode == b.mode && a.background == b.background && a.palette == b.palette &&
           a.cursor_column == b.cursor_column && a.cursor_row == b.cursor_row &&
           a.bright_palette == b.bright_palette;
}

} // namespace

double WebPage::ClockSeconds() {
    return emscripten_get_now() / 1000.0;
}

void WebPage::KeyTestFoundNone(int) {
    if (status_.Follow(ClockSeconds())) {
        ShowTitle();
    }
    wanted_ = WantsAnyKey;
    if (AtRest()) {
        // Nothing will change before a key comes: a loop that only tests for one, or a field
        // that repeats itself from one group of generations to the next.
        WaitForPostedKey();
    } else if (pace_level_ < UnthrottledLevel) {
        if (++groups_this_frame_ >= GroupsPerFrame(pace_level_)) {
            WaitForFrame();
        }
    } else if (const double now = ClockSeconds(); now >= next_turn_s_) {
        // Flat out, but the page still takes keys and shows about 60 frames a second.
        Present();
        vivarix_web_wait(WaitTurn, 0);
        next_turn_s_ = ClockSeconds() + FrameSeconds;
    }
}

void WebPage::KeyTaken() {
    tested = false;
}

// Two key tests in a row with no key taken between them that find the same display memory and
// video state: what the program did between them changed nothing a person can see, and doing
// it again will not either.
bool WebPage::AtRest() {
    const VideoState& video = CurrentVideoState();
    if (tested && SameVideoState(video, tested_video) &&
        std::memcmp(ScreenBuffer, tested_screen, ScreenBufferBytes) == 0) {
        return true;
    }
    std::memcpy(tested_screen, ScreenBuffer, ScreenBufferBytes);
    tested_video = video;
    tested = true;
    return false;
}

void WebPage::WaitForFrame() {
    Present();
    vivarix_web_wait(WaitFrame, 0);
    groups_this_frame_ = 0;
}

void WebPage::WaitForKey() {
    wanted_ = ReadingTypedLine() ? WantsTypedLine : WantsKey;
    WaitForPostedKey();
}

void WebPage::WaitForPostedKey() {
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

// Named by its own name, as a drop on the window is by its path's, for the format its name
// tells and for a refusal's message. The page has read the bytes already, up to one more than a
// pattern file may hold, so a file's size is the one refusal of a file read that is left.
void WebPage::DropFile(const char* name, std::string_view bytes) {
    HandedPattern pattern;
    pattern.path = name;
    if (bytes.size() > MaxTextFileBytes) {
        pattern.reason = "file too large";
    } else {
        pattern.text = bytes;
    }
    HandDropped(std::move(pattern));
}

// Refused as the window's program refuses a dropped path that is no longer there.
void WebPage::DropUnreadableFile(const char* name) {
    HandedPattern pattern;
    pattern.path = name;
    pattern.reason = NotFoundReason;
    HandDropped(std::move(pattern));
}

void WebPage::HandDropped(HandedPattern pattern) {
    HandPattern(std::move(pattern));
    ++keys_posted_;
}

void WebPage::AskForField(FieldRequest request) {
    RequestField(request);
    ++keys_posted_;
}

void WebPage::FieldStatus(std::int64_t generation, int cells) {
    if (status_.Set(generation, cells)) {
        ShowTitle();
    }
}

void WebPage::ChangePace(int step) {
    pace_level_ = SteppedPace(pace_level_, step);
    groups_this_frame_ = 0;
    ShowTitle();
}

void WebPage::ShowTitle() const {
    std::string title = PaceTitle(pace_level_);
    if (status_.Text()[0] != '\0') {
        title += " - ";
        title += status_.Text();
    }
    vivarix_web_show_title(title.c_str());
    vivarix_web_show_status(status_.Text());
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
