#include "platform/sdl/window.h"

#include "platform/capture_files.h"
#include "platform/console.h"
#include "platform/desktop.h"
#include "platform/gif_recorder.h"
#include "platform/png.h"
#include "platform/render.h"
#include "platform/sdl/keyboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr double NoticeSeconds = 4.0;

// Pace levels 0 to MaxPacedLevel show 1, 2, 4, ... groups of generations per frame; the level
// above them runs unthrottled.
constexpr int MaxPacedLevel = 6;
constexpr int UnthrottledLevel = MaxPacedLevel + 1;

// An unthrottled program that keeps testing for a key with next to nothing in between is
// waiting for one, not running the field: from then on each such test waits for the next frame
// instead of burning a core. Three generations take some 7 us on a current desktop core (the
// vector step), 170 us in the sanitizer build; a bare key-test loop takes 10 ns a turn.
constexpr int PollingTests = 100;
constexpr double PollingGapSeconds = 0.5e-6;

// The picture takes 4:3 of the window, framed by a border of 1/30 of its height on every side,
// as the overscan of a monitor shows the adapter's border colour.
constexpr int AspectWidth = 4;
constexpr int AspectHeight = 3;
constexpr int BorderParts = 30;
constexpr int DefaultPictureHeight = 720;
constexpr int DefaultWindowHeight = DefaultPictureHeight * (BorderParts + 2) / BorderParts;
constexpr int DefaultWindowWidth =
    DefaultPictureHeight * AspectWidth / AspectHeight + 2 * DefaultPictureHeight / BorderParts;

// 512 KB each: static, not on the stack.
Picture picture;
Picture shown_picture; // what the window shows now

bool SameAsShown() {
    return picture.width == shown_picture.width && picture.border == shown_picture.border &&
           std::memcmp(picture.pixels, shown_picture.pixels,
                       sizeof picture.pixels[0] * static_cast<std::size_t>(picture.width) *
                           PictureHeight) == 0;
}

// The largest 4:3 rectangle, with its border, that fits a window of w x h pixels, centred.
SDL_Rect PictureArea(int w, int h) {
    // Width and height of picture and border in units of picture height / (3 * BorderParts).
    const int units_w = AspectWidth * BorderParts + 2 * AspectHeight;
    const int units_h = AspectHeight * BorderParts + 2 * AspectHeight;
    const double unit =
        std::min(static_cast<double>(w) / units_w, static_cast<double>(h) / units_h);
    const int area_w = static_cast<int>(unit * AspectWidth * BorderParts);
    const int area_h = static_cast<int>(unit * AspectHeight * BorderParts);
    return SDL_Rect{(w - area_w) / 2, (h - area_h) / 2, area_w, area_h};
}

// Keeps `texture` if it has that size, else makes it anew; false, and no texture, when SDL
// cannot.
bool FitTexture(SDL_Renderer* renderer, SDL_Texture*& texture, int access, SDL_ScaleMode scale,
                int width, int height) {
    if (texture != nullptr) {
        int w = 0;
        int h = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 && w == width && h == height) {
            return true;
        }
        SDL_DestroyTexture(texture);
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, access, width, height);
    if (texture == nullptr) {
        return false;
    }
    SDL_SetTextureScaleMode(texture, scale);
    return true;
}

bool ReportNoWindow(const char* reason) {
    std::fprintf(stderr,
                 "vivarix: cannot open a window (%s); without a display use vivarix-headless.\n",
                 reason);
    return false;
}

// "VIVARIX - 2x", then the pattern named on the command line: "VIVARIX - 2x - gun.rle".
std::string WindowTitle(int level, const std::string& file_name) {
    std::string title = "VIVARIX - ";
    title += level == UnthrottledLevel ? "unthrottled" : std::to_string(1 << level) + "x";
    if (!file_name.empty()) {
        title += " - " + file_name;
    }
    return title;
}

} // namespace

SdlWindow::~SdlWindow() {
    if (GifRecordingActive()) {
        StopGifRecording(ClockSeconds()); // closed or quit while recording: the file is whole
    }
    speaker_.Close();
    DestroyTextures();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

bool SdlWindow::Open(const std::string& file_name) {
    file_name_ = file_name;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return ReportNoWindow(SDL_GetError());
    }
    // Without a display SDL falls back to drivers that show nothing; only a user who asks for
    // one by name gets it.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        return ReportNoWindow("no display found");
    }
    window_ = SDL_CreateWindow(WindowTitle(pace_level_, file_name_).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, DefaultWindowWidth, DefaultWindowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ != nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer_ == nullptr) {
        return ReportNoWindow(SDL_GetError());
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    SDL_StartTextInput();
    clock_start_ = SDL_GetPerformanceCounter();
    next_frame_s_ = ClockSeconds();
    return true;
}

double SdlWindow::ClockSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter() - clock_start_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlWindow::KeyTestFoundNone(int empty_tests) {
    const double now = ClockSeconds();
    if (pace_level_ < UnthrottledLevel) {
        if (++groups_this_frame_ >= 1 << pace_level_) {
            PresentAndWaitForFrame();
        }
    } else if (empty_tests >= PollingTests && now - hook_returned_s_ < PollingGapSeconds) {
        PresentAndWaitForFrame();
    } else {
        PresentIfDue(now);
    }
    hook_returned_s_ = ClockSeconds();
}

void SdlWindow::WaitForKey() {
    Present();
    const unsigned long posted = keys_posted_;
    while (keys_posted_ == posted) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 250) != 0) {
            HandleEvent(event);
            HandlePendingEvents();
        }
        if (needs_present_) {
            Present();
        }
        ExpireNotice();
    }
    // The pace counts from the key on: the program has done nothing while it waited.
    groups_this_frame_ = 0;
    next_frame_s_ = ClockSeconds() + FrameSeconds;
}

void SdlWindow::KeyTaken() {
    // Keys typed ahead never leave the program waiting; show its progress all the same.
    PresentIfDue(ClockSeconds());
}

void SdlWindow::Delay(int delay_ms) {
    Present();
    WaitUntil(ClockSeconds() + delay_ms / 1000.0);
}

void SdlWindow::Tone(int freq_hz) {
    speaker_.SetFrequency(freq_hz);
}

void SdlWindow::PresentIfDue(double now) {
    if (now >= next_frame_s_) {
        Present();
        HandlePendingEvents();
        next_frame_s_ = now + FrameSeconds;
    }
}

void SdlWindow::PresentAndWaitForFrame() {
    Present();
    WaitUntil(next_frame_s_);
    groups_this_frame_ = 0;
    next_frame_s_ += FrameSeconds;
    const double now = ClockSeconds();
    if (next_frame_s_ < now) {
        // Fallen behind (a slow machine, a moved window): start afresh instead of racing.
        next_frame_s_ = now + FrameSeconds;
    }
}

void SdlWindow::WaitUntil(double deadline_s) {
    for (;;) {
        const double remaining_s = deadline_s - ClockSeconds();
        if (remaining_s <= 0.0) {
            break;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(remaining_s * 1000.0))) != 0) {
            HandleEvent(event);
        }
    }
    HandlePendingEvents();
    if (needs_present_) {
        Present();
    }
}

void SdlWindow::HandlePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        EndProgram(0);
    case SDL_KEYDOWN:
        HandleKeyDown(event.key);
        break;
    case SDL_TEXTINPUT:
        HandleText(event.text.text);
        break;
    case SDL_DROPFILE:
        HandPattern(PatternFromFile(event.drop.file));
        SDL_free(event.drop.file);
        ++keys_posted_;
        break;
    case SDL_WINDOWEVENT:
        needs_present_ = true;
        break;
    case SDL_RENDER_DEVICE_RESET:
        DestroyTextures();
        needs_present_ = true;
        break;
    case SDL_RENDER_TARGETS_RESET: // the prescaled texture lost its content
        needs_present_ = true;
        break;
    default:
        break;
    }
}

void SdlWindow::HandleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    const Uint16 mod = key.keysym.mod;
    if ((mod & KMOD_ALT) != 0 &&
        (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER)) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        needs_present_ = true;
        return;
    }
    if ((mod & KMOD_CTRL) != 0 && (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12)) {
        ChangePace(scancode == SDL_SCANCODE_F12 ? 1 : -1);
        return;
    }
    // Ctrl+F5 and Ctrl+Alt+F5 as PC emulators have them; Ctrl+Shift+F5 records as well, on
    // desktops where Ctrl+Alt+F5 changes to another virtual console.
    if ((mod & KMOD_CTRL) != 0 && scancode == SDL_SCANCODE_F5) {
        if ((mod & (KMOD_ALT | KMOD_SHIFT)) != 0) {
            StartOrStopRecording();
        } else {
            SaveScreenshot();
        }
        return;
    }
    if ((mod & KMOD_CTRL) != 0 && HandleDoorKey(key.keysym.sym)) {
        return;
    }
    // The text a key types is queued right behind its key press.
    SDL_Event next;
    const bool types_text =
        SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT;
    const TranslatedKey translated = TranslateKeyDown(scancode, types_text);
    if (translated.kind == KeyKind::Plain) {
        PostKeyCode(translated.code);
        ++keys_posted_;
    } else if (translated.kind == KeyKind::Extended) {
        PostExtendedKey(translated.code);
        ++keys_posted_;
    }
}

void SdlWindow::HandleText(const char* text) {
    // Printable ASCII only: the bytes of other UTF-8 characters have no PC key code here.
    for (const char* c = text; *c != '\0'; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        if (code >= 32 && code < 127) {
            PostKeyCode(code);
            ++keys_posted_;
        }
    }
}

// Ctrl+V and Ctrl+C by the letter the layout puts on the key, as desktop programs take them.
bool SdlWindow::HandleDoorKey(SDL_Keycode letter) {
    if (letter == SDLK_v) {
        char* text = SDL_GetClipboardText();
        HandPattern(PatternFromText(text != nullptr ? text : ""));
        SDL_free(text);
    } else if (letter == SDLK_c) {
        RequestFieldCopy();
    } else {
        return false;
    }
    ++keys_posted_;
    return true;
}

void SdlWindow::ClipboardText(const char* text, int length) {
    SDL_SetClipboardText(std::string(text, static_cast<std::size_t>(length)).c_str());
}

void SdlWindow::ChangePace(int step) {
    pace_level_ = std::clamp(pace_level_ + step, 0, UnthrottledLevel);
    groups_this_frame_ = 0;
    ShowTitle();
}

void SdlWindow::SaveScreenshot() {
    const std::string path = NewCaptureFile(PicturesFolder(), std::time(nullptr), "png").string();
    RenderPicture(picture);
    try {
        WritePicture43Png(picture, path);
        ShowNotice("saved " + path);
    } catch (const std::runtime_error&) {
        ShowNotice("cannot write " + path);
    }
}

void SdlWindow::StartOrStopRecording() {
    const double now = ClockSeconds();
    if (GifRecordingActive()) {
        ShowNotice((StopGifRecording(now) ? "saved " : "cannot write ") + recording_path_);
        return;
    }
    recording_path_ = NewCaptureFile(PicturesFolder(), std::time(nullptr), "gif").string();
    RenderPicture(picture);
    if (StartGifRecording(recording_path_, picture, now)) {
        ShowTitle();
    } else {
        ShowNotice("cannot write " + recording_path_);
    }
}

// Every picture the window is about to show, while a recording goes on.
void SdlWindow::RecordFrame() {
    switch (AddGifFrame(picture, ClockSeconds())) {
    case GifFrameResult::Recorded:
        break;
    case GifFrameResult::LimitReached:
        ShowNotice("recording stopped at " + std::to_string(GifSizeLimitBytes / 1'000'000) +
                   " MB: saved " + recording_path_);
        break;
    case GifFrameResult::WriteFailed:
        ShowNotice("cannot write " + recording_path_);
        break;
    }
}

void SdlWindow::ShowNotice(const std::string& text) {
    notice_ = text;
    notice_until_s_ = ClockSeconds() + NoticeSeconds;
    ShowTitle();
}

void SdlWindow::ExpireNotice() {
    if (!notice_.empty() && ClockSeconds() >= notice_until_s_) {
        notice_.clear();
        ShowTitle();
    }
}

// The pace and the pattern named on the command line, then whether a recording goes on, then a
// notice.
void SdlWindow::ShowTitle() {
    std::string title = WindowTitle(pace_level_, file_name_);
    if (GifRecordingActive()) {
        title += " - recording " + std::filesystem::path(recording_path_).filename().string();
    }
    if (!notice_.empty()) {
        title += " - " + notice_;
    }
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::Present() {
    RenderPicture(picture);
    if (GifRecordingActive()) {
        RecordFrame();
    }
    ExpireNotice();
    // A program waiting for a key shows the same picture frame after frame; drawing it anew
    // would cost a software renderer most of a core.
    if (!needs_present_ && SameAsShown()) {
        return;
    }
    int window_w = 0;
    int window_h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &window_w, &window_h) != 0 || window_w <= 0 ||
        window_h <= 0) {
        return;
    }
    const SDL_Rect area = PictureArea(window_w, window_h);
    // Whole-factor blow-up with nearest neighbour keeps the pixels crisp; the final linear
    // stretch to 4:3 then only blends the seams between them.
    const int prescaled_w = picture.width * std::max(1, area.w / picture.width);
    const int prescaled_h = picture.height * std::max(1, area.h / picture.height);
    if (!PrepareTextures(picture.width, prescaled_w, prescaled_h)) {
        return;
    }
    const SDL_Rect source{0, 0, picture.width, picture.height};
    SDL_UpdateTexture(picture_texture_, &source, picture.pixels,
                      picture.width * static_cast<int>(sizeof picture.pixels[0]));
    SDL_SetRenderTarget(renderer_, prescaled_texture_);
    SDL_RenderCopy(renderer_, picture_texture_, &source, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(picture.border >> 16),
                           static_cast<Uint8>(picture.border >> 8),
                           static_cast<Uint8>(picture.border), SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, prescaled_texture_, nullptr, &area);
    SDL_RenderPresent(renderer_);
    shown_picture = picture;
    needs_present_ = false;
}

bool SdlWindow::PrepareTextures(int picture_width, int prescaled_width, int prescaled_height) {
    return FitTexture(renderer_, picture_texture_, SDL_TEXTUREACCESS_STREAMING,
                      SDL_ScaleModeNearest, picture_width, PictureHeight) &&
           FitTexture(renderer_, prescaled_texture_, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear,
                      prescaled_width, prescaled_height);
}

void SdlWindow::DestroyTextures() {
    if (picture_texture_ != nullptr) {
        SDL_DestroyTexture(picture_texture_);
        picture_texture_ = nullptr;
    }
    if (prescaled_texture_ != nullptr) {
        SDL_DestroyTexture(prescaled_texture_);
        prescaled_texture_ = nullptr;
    }
}
