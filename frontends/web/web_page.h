#pragma once
// The web front end: the program in a browser tab. Display memory goes to a canvas, keys come
// from the page, the speaker is Web Audio, and every wait of the program hands the tab back to
// the browser, so that the page stays responsive and a menu waiting for a key costs nothing.

#include "engine/grid.h"
#include "platform/desktop/desktop.h"
#include "platform/pace/pace.h"

#include <cstdint>
#include <string_view>

class WebPage final : public PacedFrontEnd {
  public:
    void KeyTestFoundNone(int empty_tests) override;
    void WaitForKey() override;
    void Delay(int delay_ms) override;
    void Tone(int freq_hz) override;
    double ClockSeconds() override;
    void FieldStatus(std::int64_t generation, int cells) override;
    void FieldNotice(const char* text) override;
    void ClipboardText(const char* text, int length) override;

    // From the page's key handler, while the program is suspended.
    void PostKey(std::uint8_t code);
    void PostExtended(std::uint8_t scan_code);
    void PostNamedKey(std::string_view name); // a name the console does not know posts nothing
    void AskForField(FieldRequest request);   // Ctrl+Z, Ctrl+Y, Ctrl+R
    void Paste(std::string_view text);        // Ctrl+V
    void AskForCopy();                        // Ctrl+C: the text comes back through the page
    void PostTap(PictureTap tap);             // where the program takes taps (TakingTaps)
    // A file dropped on the canvas: its own name and the bytes the page read of it.
    void DropFile(const char* name, std::string_view bytes);
    // One the browser could not read: gone since it was dropped, or a folder.
    void DropUnreadableFile(const char* name);

    // Ctrl+F5: the 4:3 picture of the screen, handed to the page to download as a PNG file
    // named as the window names its pictures.
    void SavePicture();
    // Ctrl+Shift+F5: starts a recording of what the page shows, or stops it and hands the page
    // the GIF file to download.
    void StartOrStopRecording();
    static constexpr const char* CaptureFolder = "/pictures"; // in the page's memory
    // A recording going on when the program ends is stopped and handed over whole.
    void EndRecording();

    // Puts the pace and where the field stands into the page title, and the latter into the
    // page's status line.
    void ShowPace() override;

    // What the program last waited for; the page takes the numbers from numbers.js
    // (page_numbers.cpp).
    enum Wanted {
        WantsKey = 0,       // a key it reads: only the keys its menu names do anything
        WantsAnyKey = 1,    // a key it tests for: any key will do
        WantsTypedLine = 2, // the keys of a typed line
    };
    Wanted wanted() const { return wanted_; }

  private:
    void Present() override;
    void WaitForFrame(double deadline_s) override;
    void TakeTurn() override;
    void WaitForPost() override;
    void HandDropped(HandedPattern pattern);
    void RecordFrame();
    void HandRecording(const std::string& notice);

    void ShowTitleBar() const;

    Wanted wanted_ = WantsAnyKey;
    FieldStatusLine status_{LiveCellsOnScreen}; // where the field stands
};
