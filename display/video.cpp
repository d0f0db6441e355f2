#include "display/video.h"

#include "platform/pc/bios.h"

std::uint16_t PaletteId;
std::uint16_t BackgroundColor;
std::uint16_t InitialMode;

namespace {
constexpr std::uint8_t VideoInterrupt = 0x10;
constexpr std::uint16_t SetColorFunction = 0x0B00;
constexpr std::uint16_t GetModeFunction = 0x0F00;
constexpr std::uint16_t SelectPalette = 0x0100; // BH = 1; BH = 0 picks the background
} // namespace

void SetBackground(std::uint16_t color) {
    BiosRegisters.AX = SetColorFunction;
    BiosRegisters.BX = color & 0x0Fu;
    CallInterrupt(VideoInterrupt, BiosRegisters);
}

void SetPalette(std::uint16_t id) {
    BiosRegisters.AX = SetColorFunction;
    BiosRegisters.BX = static_cast<std::uint16_t>(SelectPalette + (id & 1u));
    CallInterrupt(VideoInterrupt, BiosRegisters);
}

// A mode set resets the adapter's colours, so the chosen ones go back on after every switch,
// text modes included.
void SetVideoMode(std::uint16_t mode) {
    BiosRegisters.AX = mode;
    CallInterrupt(VideoInterrupt, BiosRegisters);
    SetPalette(PaletteId);
    SetBackground(BackgroundColor);
}

// AH comes back as the number of text columns; only AL is the mode.
std::uint16_t GetVideoMode() {
    BiosRegisters.AX = GetModeFunction;
    CallInterrupt(VideoInterrupt, BiosRegisters);
    return BiosRegisters.AX & 0xFFu;
}
