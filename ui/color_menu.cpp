// The Color menu: background colour and palette, chosen over three sample patterns.

#include <cstdint>

#include "display/text.h"
#include "display/video.h"
#include "engine/grid.h"
#include "platform/pc/console.h"
#include "ui/field_history.h"
#include "ui/program.h"

namespace {

constexpr std::uint16_t Colors = 16;

// Acts on an ordinary key; true when the key ends the menu.
bool ApplyOrdinaryKey(std::uint8_t key) {
    if (key >= 'A' && key <= 'P') {
        BackgroundColor = static_cast<std::uint16_t>(key - 'A');
        SetBackground(BackgroundColor);
    } else if (key >= 'a' && key <= 'p') {
        BackgroundColor = static_cast<std::uint16_t>(key - 'a');
        SetBackground(BackgroundColor);
    } else if (key == '1' || key == '2') {
        PaletteId = static_cast<std::uint16_t>(key - '1');
        SetPalette(PaletteId);
    }
    return key == KeyCode::Space || key == KeyCode::Esc;
}

// Acts on the scan code of an extended key; true when the key ends the menu. Every extended
// key, unlisted ones included, applies both colours again.
bool ApplyExtendedKey(std::uint8_t scan_code) {
    switch (scan_code) {
    case ScanCode::Up:
        BackgroundColor = static_cast<std::uint16_t>((BackgroundColor + 1) % Colors);
        break;
    case ScanCode::Down:
        BackgroundColor = static_cast<std::uint16_t>((BackgroundColor + Colors - 1) % Colors);
        break;
    case ScanCode::Left:
        PaletteId = 0;
        break;
    case ScanCode::Right:
        PaletteId = 1;
        break;
    default:
        break;
    }
    SetBackground(BackgroundColor);
    SetPalette(PaletteId);
    return scan_code == ScanCode::F1;
}

} // namespace

void ColorMenu() {
    ClearGrid();
    StampArch(100, 50);
    StampArch(80, 50);
    StampArch(60, 50);
    // The samples are a field made by hand: the title says so while the menu shows them.
    TakeFieldAsItStands();

    SetTextCursor(1, 1);
    PutLine("         -- Color Menu --            ");
    PutHighlighted("\x18 or \x19 to select background color.");
    PutHighlighted("\x1b or \x1a to select foreground color.");
    PutLine("Please try to keep this text legible. ");
    PutHighlighted("      <F1> for the main menu.    ");

    DiscardWaitingKeys();
    while (!KeyPressed()) {
    }

    bool done = false;
    while (!done) {
        const std::uint8_t key = ReadKey();
        done = key == 0 ? ApplyExtendedKey(ReadKey()) : ApplyOrdinaryKey(key);
    }
    RestoreScreen();
}
