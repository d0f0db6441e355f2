#include "frontends/web/web_page.h"

#include "frontends/web/page_numbers.h"
#include "platform/desktop/desktop.h"
#include "platform/pc/console.h"
#include "platform/pc/files.h"
#include "platform/pc/render.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <utility>

// What the page (its scripts) does for the front end, through library.js.
extern "C" {
// Suspends the program (Asyncify) until the page wakes it; see WaitKind (page_numbers.h).
void vivarix_web_wait(int kind, int delay_ms);
// RGBA bytes, rows of `width`; the border as 0x00RRGGBB.
void vivarix_web_show_picture(const std::uint32_t* rgba, int width, int height,
                              std::uint32_t border);
void vivarix_web_tone(int freq_hz);
void vivarix_web_show_title(const char* title);
void vivarix_web_show_status(const char* status);
// Shown after the status for NoticeSeconds.
void vivarix_web_show_notice(const char* notice);
}

namespace {

Picture picture;                                      // 512 KB: static, not on the stack
std::uint32_t shown[MaxPictureWidth * PictureHeight]; // what the canvas shows, RGBA
int shown_width = 0;
std::uint32_t shown_border = 0;

} // namespace

double WebPage::ClockSeconds() {
    return emscripten_get_now() / 1000.0;
}

void WebPage::KeyTestFoundNone(int empty_tests) {
    if (status_.Follow(ClockSeconds())) {
        ShowTitleBar();
    }
    wanted_ = WantsAnyKey;
    PacedFrontEnd::KeyTestFoundNone(empty_tests);
}

void WebPage::WaitForKey() {
    wanted_ = ReadingTypedLine() ? WantsTypedLine : WantsKey;
    PacedFrontEnd::WaitForKey();
}

// The browser's next animation frame is the deadline: it comes at the display's own rate.
void WebPage::WaitForFrame(double) {
    vivarix_web_wait(WaitFrame, 0);
}

void WebPage::TakeTurn() {
    vivarix_web_wait(WaitTurn, 0);
}

void WebPage::WaitForPost() {
    if (status_.CatchUp()) {
        ShowTitleBar();
    }
    vivarix_web_wait(WaitKey, 0);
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
    Posted();
}

void WebPage::PostExtended(std::uint8_t scan_code) {
    PostExtendedKey(scan_code);
    Posted();
}

void WebPage::PostNamedKey(std::string_view name) {
    const std::optional<NamedKey> key = FindNamedKey(name);
    if (!key) {
        return;
    }
    if (key->extended) {
        PostExtendedKey(key->code);
    } else {
        PostKeyCode(key->code);
    }
    Posted();
}

// Named by its own name, as a drop on the window is by its path's, for the format its name
// tells and for a refusal's message. The page has read the bytes already, up to one more than a
// pattern file may hold, so a file's size is the one refusal of a file read that is left.
void WebPage::DropFile(const char* name, std::string_view bytes) {
    HandDropped(PatternFromBytes(name, bytes));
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
    Posted();
}

void WebPage::AskForField(FieldRequest request) {
    RequestField(request);
    Posted();
}

void WebPage::PostTap(PictureTap tap) {
    ::PostTap(tap);
    Posted();
}

void WebPage::FieldNotice(const char* text) {
    vivarix_web_show_notice(text);
}

void WebPage::FieldStatus(std::int64_t generation, int cells) {
    if (status_.Set(generation, cells)) {
        ShowTitleBar();
    }
}

void WebPage::ShowPace() {
    ShowTitleBar();
}

void WebPage::ShowTitleBar() const {
    std::string title = PaceTitle(PaceLevel());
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
