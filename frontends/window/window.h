#pragma once
// The window front end: shows display memory in an SDL window, turns key presses into console
// key codes, sounds the speaker, paces the run loop to the display's frames, and saves the
// picture or records it as the user asks.

#include "engine/grid.h"
#include "frontends/window/scaler.h"
#include "frontends/window/square_wave.h"
#include "frontends/window/window_geometry.h"
#include "platform/desktop/desktop.h"
#include "platform/pace/pace.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

class SdlWindow final : public PacedFrontEnd {
  public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() override;

    // The hang-up or termination signal that ended the program, once the window is gone to be
    // raised again; 0 when none came.
    static int EndingSignal();

    // Opens the window, its title naming `file_name` when there is one; on failure says why in
    // one line on stderr and returns false.
    bool Open(const std::string& file_name);

    void KeyTestFoundNone(int empty_tests) override;
    void Delay(int delay_ms) override;
    void Tone(int freq_hz) override;
    double ClockSeconds() override;
    void ClipboardText(const char* text, int length) override;
    void FieldStatus(std::int64_t generation, int cells) override;
    void FieldNotice(const char* text) override;

  private:
    void Present() override;
    void WaitForFrame(double deadline_s) override;
    void TakeTurn() override;
    void WaitForPost() override;
    void ShowPace() override;
    bool DrawRows(SDL_Surface* surface, const PictureRect& area, RowSpan span, bool whole);
    void WaitUntil(double deadline_s);
    void HandlePendingEvents();
    void HandleEvent(const SDL_Event& event);
    void HandleKeyDown(const SDL_KeyboardEvent& key);
    void HandleText(const char* text);
    bool HandleDesktopKey(SDL_Keycode letter, Uint16 mod);
    std::string PastedText();
    void SaveScreenshot();
    void StartOrStopRecording();
    void RecordFrame();
    void ShowNotice(const std::string& text);
    void ExpireNotice();
    void ShowTitleBar();

    SDL_Window* window_ = nullptr;
    SquareWave speaker_;
    std::vector<std::uint32_t> converted_; // the scaled picture, for a surface of another format

    Uint64 clock_start_ = 0;
    bool needs_present_ = false; // the window lost or changed its picture
    std::string notice_;         // shown in the title for a few seconds
    double notice_until_s_ = 0.0;
    bool visible_ = true; // neither minimised nor hidden

    // For VIVARIX_WINDOW_STATS, printed at the end: what the drawing costs in frames.
    long frames_shown_ = 0;
    long closing_frames_ = 0; // of them, frames of the generations after Quit
    long frames_hidden_ = 0;  // frames due while nothing was visible, not drawn
    long groups_ = 0;         // key tests that found no key: groups of generations, mostly

    std::string file_name_; // the pattern named on the command line, for the title
    // Under X11, the window through which SDL holds the text the program copied last.
    unsigned long own_clipboard_owner_ = 0;
    FieldStatusLine status_{LiveCellsOnScreen}; // where the field stands, for the title
};
