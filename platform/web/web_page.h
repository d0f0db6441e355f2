#pragma once
// The web front end: the program in a browser tab. Display memory goes to a canvas, keys come
// from the page, the speaker is Web Audio, and every wait of the program hands the tab back to
// the browser, so that the page stays responsive and a menu waiting for a key costs nothing.

#include "platform/pc/desktop.h"
#include "platform/pc/frontend.h"

#include <cstdint>
#include <string_view>

class WebPage final : public FrontEnd {
  public:
    void KeyTestFoundNone(int empty_tests) override;
    void WaitForKey() override;
    void KeyTaken() override;
    void Delay(int delay_ms) override;
    void Tone(int freq_hz) override;
    double ClockSeconds() override;
    void Interrupt(std::uint8_t, std::uint16_t, std::uint16_t) override {}
    void ConsoleLine(const char*, int) override {}
    void FieldStatus(std::int64_t generation, int cells) override;

    // From the page's key handler, while the program is suspended.
    void PostKey(std::uint8_t code);
    void PostExtended(std::uint8_t scan_code);
    void ChangePace(int step);              // Ctrl+F12: +1, Ctrl+F11: -1
    void AskForField(FieldRequest request); // Ctrl+Z, Ctrl+Y, Ctrl+R
    // A file dropped on the canvas: its own name and the bytes the page read of it.
    void DropFile(const char* name, std::string_view bytes);
    // One the browser could not read: gone since it was dropped, or a folder.
    void DropUnreadableFile(const char* name);

    // Puts the pace and where the field stands into the page title, and the latter into the
    // page's status line.
    void ShowTitle() const;

    // What the program last waited for; the numbers are page.js's too.
    enum Wanted {
        WantsKey = 0,       // a key it reads: only the keys its menu names do anything
        WantsAnyKey = 1,    // a key it tests for: any key will do
        WantsTypedLine = 2, // the keys of a typed line
    };
    Wanted wanted() const { return wanted_; }

  private:
    void Present();
    void WaitForFrame();
    void WaitForPostedKey();
    void HandDropped(HandedPattern pattern);
    bool AtRest();

    int pace_level_ = 0;            // 2^level groups of generations per frame; or unthrottled
    int groups_this_frame_ = 0;     // key tests since the last frame
    double next_turn_s_ = 0.0;      // unthrottled: when the browser gets its next turn
    unsigned long keys_posted_ = 0; // key codes, dropped files and field requests posted so far
    Wanted wanted_ = WantsAnyKey;
    FieldStatusLine status_; // where the field stands
};
