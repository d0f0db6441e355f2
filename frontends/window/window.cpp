#include "frontends/window/window.h"

#include "frontends/window/icon.h"
#include "frontends/window/keyboard.h"
#include "frontends/window/window_geometry.h"
#include "frontends/window/x11_clipboard.h"
#include "frontends/window/x11_errors.h"
#include "platform/desktop/desktop.h"
#include "platform/pc/console.h"
#include "platform/pc/files.h"
#include "platform/pc/render.h"
#include "platform/pictures/capture_files.h"
#include "platform/pictures/gif_recorder.h"
#include "platform/pictures/png.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// A hang-up or a termination ends the program as closing the window does, so that a recording
// going on is saved; the handler only notes the signal, and the event loop ends the program.
volatile std::sig_atomic_t ending_signal = 0;

extern "C" void NoteEndingSignal(int signal) {
    ending_signal = signal;
}

// 512 KB each: static, not on the stack.
Picture picture;
Picture shown_picture; // what the window shows now

// How the picture is scaled to the window; made anew only when a size changes.
AxisMap column_map;
AxisMap row_map;
std::uint32_t scale_scratch[2 * MaxScaledSize];

// The picture height of the default window on the display the window opens on.
int DefaultHeight() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return DefaultPictureHeight(MaxScaledSize, MaxScaledSize);
    }
    return DefaultPictureHeight(usable.w, usable.h);
}

// The rows in which the picture differs from what the window shows, as [begin, end).
void ChangedRows(int& begin, int& end) {
    const std::size_t row_bytes =
        sizeof picture.pixels[0] * static_cast<std::size_t>(picture.width);
    begin = 0;
    end = PictureHeight;
    while (begin < end &&
           std::memcmp(picture.pixels + begin * picture.width,
                       shown_picture.pixels + begin * picture.width, row_bytes) == 0) {
        ++begin;
    }
    while (end > begin &&
           std::memcmp(picture.pixels + (end - 1) * picture.width,
                       shown_picture.pixels + (end - 1) * picture.width, row_bytes) == 0) {
        --end;
    }
}

// True when the surface takes the scaler's pixels as they are: 32 bits, 0x??RRGGBB.
bool TakesScaledPixels(const SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000u && format->Gmask == 0x00FF00u &&
           format->Bmask == 0x0000FFu;
}

void SetWindowIcon(SDL_Window* window) {
    static std::uint32_t pixels[IconSize * IconSize];
    BuildIcon(pixels);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, IconSize, IconSize, 32,
                                                           IconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

bool ReportNoWindow(const char* reason) {
    std::fprintf(stderr,
                 "vivarix: cannot open a window (%s); without a display use vivarix-headless.\n",
                 reason);
    return false;
}

// "VIVARIX - 2x", then the pattern named on the command line: "VIVARIX - 2x - gun.rle".
std::string WindowTitle(int level, const std::string& file_name) {
    std::string title = PaceTitle(level);
    if (!file_name.empty()) {
        title += " - " + file_name;
    }
    return title;
}

} // namespace

int SdlWindow::EndingSignal() {
    return ending_signal;
}

SdlWindow::~SdlWindow() {
    if (GifRecordingActive()) {
        StopGifRecording(ClockSeconds()); // closed or quit while recording: the file is whole
    }
    speaker_.Close();
    if (window_ != nullptr) {
        if (SDL_getenv("VIVARIX_WINDOW_STATS") != nullptr) {
            std::fprintf(stderr,
                         "vivarix: %ld frames shown (%ld after Quit), %ld due while hidden, %ld "
                         "groups in %.2f s\n",
                         frames_shown_, closing_frames_, frames_hidden_, groups_, ClockSeconds());
        }
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

bool SdlWindow::Open(const std::string& file_name) {
    file_name_ = file_name;
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        // A Wayland client needs its runtime folder (or a socket named by its full path), and
        // the Wayland library complains on stderr when it is missing; look before SDL does.
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        const bool wayland_possible =
            SDL_getenv("XDG_RUNTIME_DIR") != nullptr || (wayland != nullptr && wayland[0] == '/');
        const bool x11_possible = SDL_getenv("DISPLAY") != nullptr;
        if (!wayland_possible && !x11_possible) {
            return ReportNoWindow("no display found");
        }
        if (!wayland_possible) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        }
    }
    IgnoreEventsToVanishedWindows();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return ReportNoWindow(SDL_GetError());
    }
    // After SDL_Init, which puts a handler of its own on SIGTERM.
    struct sigaction action {};
    action.sa_handler = NoteEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGHUP, SIGTERM}) {
        sigaction(signal, &action, nullptr);
    }
    // Without a display SDL falls back to drivers that show nothing; only a user who asks for
    // one by name gets it.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        return ReportNoWindow("no display found");
    }
    if (driver == "x11") {
        // X11 takes the window's pixels through shared memory at next to no cost; SDL's
        // default there draws them as an OpenGL texture, which without a GPU costs a core.
        // Other systems (Wayland) keep SDL's choice, a texture where a GPU draws it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    const int height = DefaultHeight();
    window_ = SDL_CreateWindow(WindowTitle(PaceLevel(), file_name_).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, WindowWidthFor(height),
                               WindowHeightFor(height), SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        return ReportNoWindow(SDL_GetError());
    }
    SDL_SetWindowMinimumSize(window_, WindowWidthFor(SmallestPictureHeight),
                             WindowHeightFor(SmallestPictureHeight));
    SetWindowIcon(window_);
    SDL_StartTextInput();
    clock_start_ = SDL_GetPerformanceCounter();
    return true;
}

double SdlWindow::ClockSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter() - clock_start_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlWindow::KeyTestFoundNone(int empty_tests) {
    ++groups_;
    PacedFrontEnd::KeyTestFoundNone(empty_tests);
    // Hidden, the window shows nothing, its title included.
    if (visible_ && status_.Follow(ClockSeconds())) {
        ShowTitleBar();
    }
}

void SdlWindow::WaitForPost() {
    if (visible_ && status_.CatchUp()) {
        ShowTitleBar();
    }
    SDL_Event event;
    // Pending events and a noted signal are seen at each timeout too.
    if (SDL_WaitEventTimeout(&event, 250) != 0) {
        HandleEvent(event);
    }
    HandlePendingEvents();
    if (needs_present_) {
        Present();
    }
    ExpireNotice();
}

void SdlWindow::Delay(int delay_ms) {
    Present();
    WaitUntil(ClockSeconds() + delay_ms / 1000.0);
}

void SdlWindow::Tone(int freq_hz) {
    speaker_.SetFrequency(freq_hz);
}

void SdlWindow::WaitForFrame(double deadline_s) {
    if (!visible_) {
        ++frames_hidden_;
    }
    WaitUntil(deadline_s);
}

void SdlWindow::TakeTurn() {
    HandlePendingEvents();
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
    if (ending_signal != 0) {
        EndProgram(128 + ending_signal);
    }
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
        Posted();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            visible_ = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
            visible_ = true;
            break;
        default:
            break;
        }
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
    if ((mod & KMOD_CTRL) != 0 && HandleDesktopKey(key.keysym.sym, mod)) {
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
        Posted();
    } else if (translated.kind == KeyKind::Extended) {
        PostExtendedKey(translated.code);
        Posted();
    }
}

void SdlWindow::HandleText(const char* text) {
    // Printable ASCII only: the bytes of other UTF-8 characters have no PC key code here.
    for (const char* c = text; *c != '\0'; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        if (code >= 32 && code < 127) {
            PostKeyCode(code);
            Posted();
        }
    }
}

// Ctrl+V, Ctrl+C, Ctrl+Z, Ctrl+Y and Ctrl+R by the letter the layout puts on the key, as desktop
// programs take them.
bool SdlWindow::HandleDesktopKey(SDL_Keycode letter, Uint16 mod) {
    if (letter == SDLK_v) {
        HandPattern(PatternFromText(PastedText()));
    } else if (letter == SDLK_c) {
        RequestFieldCopy();
    } else if (letter == SDLK_z) {
        RequestField((mod & KMOD_SHIFT) != 0 ? FieldRequest::Redo : FieldRequest::Undo);
    } else if (letter == SDLK_y) {
        RequestField(FieldRequest::Redo);
    } else if (letter == SDLK_r) {
        RequestField(FieldRequest::Reset);
    } else {
        return false;
    }
    Posted();
    return true;
}

// Another client's text under X11 is read by the window itself (x11_clipboard.h); its own, which
// SDL holds and only SDL can hand over while the program waits, through SDL.
std::string SdlWindow::PastedText() {
    const bool x11 = std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
    if (x11 && X11ClipboardOwner() != own_clipboard_owner_) {
        return ReadX11Clipboard(MaxTextFileBytes);
    }
    char* text = SDL_GetClipboardText();
    std::string pasted = text != nullptr ? text : "";
    SDL_free(text);
    return pasted;
}

void SdlWindow::ClipboardText(const char* text, int length) {
    SDL_SetClipboardText(std::string(text, static_cast<std::size_t>(length)).c_str());
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
        SDL_PumpEvents(); // flushes SDL's claim to the clipboard to the server
        own_clipboard_owner_ = X11ClipboardOwner();
    }
}

void SdlWindow::FieldStatus(std::int64_t generation, int cells) {
    if (status_.Set(generation, cells)) {
        ShowTitleBar();
    }
}

void SdlWindow::FieldNotice(const char* text) {
    ShowNotice(text);
}

void SdlWindow::ShowPace() {
    ShowTitleBar();
}

void SdlWindow::SaveScreenshot() {
    std::string path = NewCaptureFile(PicturesFolder(), std::time(nullptr), "png").string();
    RenderPicture(picture);
    std::string problem;
    try {
        problem = SaveNewCapture(path, Picture43Png(picture));
    } catch (const std::runtime_error& failure) {
        problem = failure.what();
    }
    ShowNotice(SavedOrWhyNot(path, problem));
}

void SdlWindow::StartOrStopRecording() {
    const double now = ClockSeconds();
    if (GifRecordingActive()) {
        StopGifRecording(now);
        ShowNotice(SavedOrWhyNot(GifRecordingPath(), GifRecordingProblem()));
        return;
    }
    const std::string path = NewCaptureFile(PicturesFolder(), std::time(nullptr), "gif").string();
    RenderPicture(picture);
    if (StartGifRecording(path, picture, now, GifSizeLimitBytes, CaptureNaming::NewCapture)) {
        ShowTitleBar();
    } else {
        ShowNotice(SavedOrWhyNot(path, GifRecordingProblem()));
    }
}

// Every picture the window is about to show, while a recording goes on.
void SdlWindow::RecordFrame() {
    const GifFrameResult result = AddGifFrame(picture, ClockSeconds());
    if (result != GifFrameResult::Recorded) {
        ShowNotice(StoppedRecordingNotice(result, GifRecordingPath()));
    }
}

void SdlWindow::ShowNotice(const std::string& text) {
    notice_ = text;
    notice_until_s_ = ClockSeconds() + NoticeSeconds;
    ShowTitleBar();
}

void SdlWindow::ExpireNotice() {
    if (!notice_.empty() && ClockSeconds() >= notice_until_s_) {
        notice_.clear();
        ShowTitleBar();
    }
}

// The pace and the pattern named on the command line, then where the field stands, then whether
// a recording goes on, then a notice.
void SdlWindow::ShowTitleBar() {
    std::string title = WindowTitle(PaceLevel(), file_name_);
    if (status_.Text()[0] != '\0') {
        title += " - ";
        title += status_.Text();
    }
    if (GifRecordingActive()) {
        title += " - recording " + std::filesystem::path(GifRecordingPath()).filename().string();
    }
    if (!notice_.empty()) {
        title += " - " + notice_;
    }
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::Present() {
    if (!visible_) {
        // Minimised or hidden: nobody sees a frame, and the program runs on at its pace.
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        return;
    }
    RenderPicture(picture);
    if (GifRecordingActive()) {
        RecordFrame();
    }
    ExpireNotice();
    const PictureRect area = PictureArea(surface->w, surface->h);
    if (area.w <= 0 || area.h <= 0) {
        return;
    }
    // A frame redraws only the rows that changed; the whole window when its size, the
    // picture's width or the border changed, or the window lost its content.
    const bool whole = needs_present_ || picture.width != shown_picture.width ||
                       picture.border != shown_picture.border || column_map.scaled_size != area.w ||
                       row_map.scaled_size != area.h || column_map.source_size != picture.width;
    int begin = 0;
    int end = PictureHeight;
    if (!whole) {
        ChangedRows(begin, end);
        if (begin == end) {
            // A program waiting for a key shows the same picture frame after frame.
            return;
        }
    }
    if (column_map.scaled_size != area.w || column_map.source_size != picture.width) {
        BuildAxisMap(column_map, picture.width, area.w);
    }
    if (row_map.scaled_size != area.h) {
        BuildAxisMap(row_map, PictureHeight, area.h);
    }
    const RowSpan span = whole ? RowSpan{0, area.h} : ScaledRows(row_map, begin, end);
    if (!DrawRows(surface, area, span, whole)) {
        return;
    }
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else {
        const SDL_Rect changed{area.x, area.y + span.first_row, area.w,
                               span.end_row - span.first_row};
        SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    }
    const std::size_t row_pixels = static_cast<std::size_t>(picture.width);
    std::memcpy(shown_picture.pixels + static_cast<std::size_t>(begin) * row_pixels,
                picture.pixels + static_cast<std::size_t>(begin) * row_pixels,
                sizeof picture.pixels[0] * row_pixels * static_cast<std::size_t>(end - begin));
    shown_picture.width = picture.width;
    shown_picture.border = picture.border;
    needs_present_ = false;
    ++frames_shown_;
    if (ShowsClosingGenerations()) {
        ++closing_frames_;
    }
}

bool SdlWindow::DrawRows(SDL_Surface* surface, const PictureRect& area, RowSpan span, bool whole) {
    if (whole) {
        SDL_FillRect(surface, nullptr,
                     SDL_MapRGB(surface->format, static_cast<Uint8>(picture.border >> 16),
                                static_cast<Uint8>(picture.border >> 8),
                                static_cast<Uint8>(picture.border)));
    }
    const bool direct = TakesScaledPixels(surface);
    const auto area_pixels = static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
    if (!direct && converted_.size() < area_pixels) {
        converted_.resize(area_pixels);
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return false;
    }
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    if (direct) {
        const int pitch = surface->pitch / 4;
        ScaleRows(picture.pixels, picture.width, column_map, row_map, span,
                  reinterpret_cast<std::uint32_t*>(pixels) + area.y * pitch + area.x, pitch,
                  scale_scratch);
    } else {
        // Another pixel format: scale as usual, then let SDL convert the rows.
        ScaleRows(picture.pixels, picture.width, column_map, row_map, span, converted_.data(),
                  area.w, scale_scratch);
        SDL_ConvertPixels(area.w, span.end_row - span.first_row, SDL_PIXELFORMAT_ARGB8888,
                          converted_.data() + static_cast<std::size_t>(span.first_row) *
                                                  static_cast<std::size_t>(area.w),
                          area.w * 4, surface->format->format,
                          pixels + (area.y + span.first_row) * surface->pitch +
                              area.x * surface->format->BytesPerPixel,
                          surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    return true;
}
