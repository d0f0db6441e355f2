#include "frontends/web/web_page.h"

#include "frontends/web/page_numbers.h"
#include "platform/desktop/desktop.h"
#include "platform/pc/console.h"
#include "platform/pc/files.h"
#include "platform/pc/render.h"
#include "platform/pictures/capture_files.h"
#include "platform/pictures/gif_recorder.h"
#include "platform/pictures/picture.h"

#include <emscripten.h>

#include <ctime>
#include <filesystem>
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
// The answer to a copy request: the field as RLE, `length` bytes.
void vivarix_web_clipboard_text(const char* text, int length);
// The 4:3 picture as indexes into its 16 `colors` (0x00RRGGBB), rows of `width`, for the page
// to download as `name`.
void vivarix_web_save_picture(const std::uint8_t* indexes, int width, int height,
                              const std::uint32_t* colors, const char* name);
// A recording ended: the page downloads the file at `path` (in the page's memory) and removes
// it; `notice` says how it ended ("saved NAME", or why it could not be).
void vivarix_web_recorded(const char* path, const char* notice);
// Shown after the status for NoticeSeconds.
void vivarix_web_show_notice(const char* notice);
}

namespace {

Picture picture;                                      // 512 KB: static, not on the stack
std::uint32_t shown[MaxPictureWidth * PictureHeight]; // what the canvas shows, RGBA
int shown_width = 0;
std::uint32_t shown_border = 0;

IndexedPicture indexed;                                   // what SavePicture hands over
std::uint8_t picture43[Picture43Width * Picture43Height]; // 1.2 MB: static, not on the stack

// Pictures and recordings are made in the page's memory, in a folder of their own (main makes
// it), and handed to the page to download under their names.
const std::filesystem::path CaptureFolder = WebPage::CaptureFolder;

std::string NewCaptureName(std::string_view extension) {
    return NewCaptureFile(CaptureFolder, std::time(nullptr), extension).string();
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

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

void WebPage::Paste(std::string_view text) {
    HandPattern(PatternFromText(text));
    Posted();
}

void WebPage::AskForCopy() {
    RequestFieldCopy();
    Posted();
}

void WebPage::ClipboardText(const char* text, int length) {
    vivarix_web_clipboard_text(text, length);
}

void WebPage::SavePicture() {
    RenderPicture(picture);
    IndexPicture(picture, indexed);
    Expand43(indexed, 0, 0, Picture43Width, Picture43Height, picture43);
    vivarix_web_save_picture(picture43, Picture43Width, Picture43Height, indexed.colors,
                             FileName(NewCaptureName("png")).c_str());
}

void WebPage::StartOrStopRecording() {
    if (GifRecordingActive()) {
        EndRecording();
        return;
    }
    const std::string path = NewCaptureName("gif");
    RenderPicture(picture);
    // The page's folder is its own: the free name NewCaptureName found stays free, and its file
    // system cannot make a second link, which naming a new capture without replacing takes.
    if (StartGifRecording(path, picture, ClockSeconds(), GifSizeLimitBytes,
                          CaptureNaming::Replace)) {
        ShowTitleBar();
    } else {
        HandRecording(SavedOrWhyNot(FileName(path), GifRecordingProblem()));
    }
}

void WebPage::EndRecording() {
    if (GifRecordingActive()) {
        StopGifRecording(ClockSeconds());
        HandRecording(SavedOrWhyNot(FileName(GifRecordingPath()), GifRecordingProblem()));
    }
}

// Every picture the page is about to show, while a recording goes on.
void WebPage::RecordFrame() {
    const GifFrameResult result = AddGifFrame(picture, ClockSeconds());
    if (result != GifFrameResult::Recorded) {
        HandRecording(StoppedRecordingNotice(result, FileName(GifRecordingPath())));
    }
}

// The file is there only when the recording was saved; the page downloads it if it is.
void WebPage::HandRecording(const std::string& notice) {
    ShowTitleBar();
    vivarix_web_recorded(GifRecordingProblem().empty() ? GifRecordingPath().c_str() : "",
                         notice.c_str());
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
    std::string status = status_.Text();
    if (GifRecordingActive()) {
        status += (status.empty() ? "" : " - ") + std::string("recording ") +
                  FileName(GifRecordingPath());
    }
    if (!status.empty()) {
        title += " - " + status;
    }
    vivarix_web_show_title(title.c_str());
    vivarix_web_show_status(status.c_str());
}

// Converts the picture to the canvas's byte order and hands it over only when it changed: a
// program waiting in a menu shows the same picture frame after frame.
void WebPage::Present() {
    RenderPicture(picture);
    if (GifRecordingActive()) {
        RecordFrame();
    }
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
