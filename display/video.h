#pragma once
// Video mode and the colours of mode 4, through the BIOS video interrupt.

#include <cstdint>

extern std::uint16_t PaletteId;       // 0 or 1
extern std::uint16_t BackgroundColor; // 0 to 15
extern std::uint16_t InitialMode;     // the video mode found at start

void SetBackground(std::uint16_t color);
void SetPalette(std::uint16_t id);
void SetVideoMode(std::uint16_t mode); // then PaletteId and BackgroundColor are applied
std::uint16_t GetVideoMode();
