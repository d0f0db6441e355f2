#pragma once
// The 8 x 8 character glyphs of the emulated adapter: eight rows per code, top row first,
// bit 7 the leftmost pixel.

#include <cstdint>

extern const std::uint8_t Font8x8[256][8];
