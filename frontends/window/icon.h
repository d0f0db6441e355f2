#pragma once
// The window's icon: the desktop entry's glider (packaging/vivarix.svg) as pixels.

#include <cstdint>

constexpr int IconSize = 64;

// 0xAARRGGBB, rows of IconSize: a light grey tile with rounded corners (transparent outside
// them), a white field and five magenta cells of a glider.
void BuildIcon(std::uint32_t (&pixels)[IconSize * IconSize]);
