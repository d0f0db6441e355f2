/*
 * Shared pieces for dialogs that ask for a file name, pick a cell and report a file that failed. A
 * key or tap becomes a code or a cell, which the caller applies to its own coordinates; nothing is
 * kept here between calls. Problem reports are wrapped to the screen's width and wait for a key.
 */
#include "patterns/file_dialog.h"

#include "display/overlay.h"
#include "display/text.h"
#include "engine/grid.h"
#include "patterns/formats/lif_format.h"
#include "platform/dos_text/visible_text.h"
#include "platform/pc/console.h"

std::optional<AskedName> AskLifName(std::string_view hint, bool tab_ends) {
    // The carriage return goes back over the template, so that rewriting the bracket leaves the
    // cursor on the underscore.
    PutText("[_       .LIF]" + std::string(hint) + "\r");
    PutText("[");
    AskedName asked;
    std::optional<std::string> typed = ReadTypedLine(-1, tab_ends ? &asked.tab : nullptr);
    if (!typed) {
        return std::nullopt;
    }
    asked.typed = *typed;
    asked.name = CompleteLifName(*typed);
    return asked;
}

std::uint8_t ReadArrowKey(std::uint8_t* plain_key, bool take_taps) {
    for (;;) {
        if (take_taps && WaitForKeyOrTap()) {
            return TapMove;
        }
        if (std::uint8_t key = ReadKey(); key != 0) {
            if (plain_key != nullptr) {
                *plain_key = key;
            }
            return 0;
        }
        // A zero byte announces an extended key whose scan code follows; codes other than the four
        // arrows are swallowed and the wait goes on.
        if (KeyPressed()) {
            std::uint8_t scan = ReadKey();
            if (scan == ScanCode::Right || scan == ScanCode::Left || scan == ScanCode::Up ||
                scan == ScanCode::Down) {
                return scan;
            }
        }
    }
}

void CellAtTap(PictureTap tap, int& x, int& y) {
    // Multiplying before dividing keeps the integer division from losing the position.
    x = tap.x * GridColumns / TapWidth;
    y = tap.y * GridRows / TapHeight;
}

void MoveByArrow(std::uint8_t arrow, int& x, int& y) {
    switch (arrow) {
    case ScanCode::Right:
        x = NextColumn(x);
        break;
    case ScanCode::Left:
        x = PrevColumn(x);
        break;
    case ScanCode::Up:
        y = PrevRow(y);
        break;
    case ScanCode::Down:
        y = NextRow(y);
        break;
    }
}

void MarkBox(BoxMark mark, int x1, int y1, int x2, int y2) {
    mark(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
         static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2));
}

// A line of the screen holds this many characters.
constexpr std::size_t ScreenColumns = 40;

void PutReason(std::string_view reason) {
    while (reason.size() > ScreenColumns) {
        // A colon within the line wins even if more words would fit: with 50 characters and ": "
        // at index 12, 13 are printed, the blank is dropped and 36 remain. A blank at index 40
        // still gives a full line.
        std::size_t colon = reason.find(": ");
        std::size_t blank = reason.rfind(' ', ScreenColumns);
        std::size_t end = colon != std::string_view::npos && colon < ScreenColumns ? colon + 1
                          : blank != std::string_view::npos && blank != 0          ? blank
                                                                                   : ScreenColumns;
        PutLine(reason.substr(0, end));
        reason.remove_prefix(end);
        if (reason.starts_with(' ')) {
            reason.remove_prefix(1);
        }
    }
    PutLine(reason);
}

void ShowFileProblem(std::string_view what, std::string_view name, std::string_view reason) {
    RestoreScreen();
    PutReason(std::string(what) + VisibleText(name) + ":");
    PutReason(VisibleText(reason));
    PutLine("Press any key to go back.");
    WaitKey();
}
