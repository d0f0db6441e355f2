/*
 * Paints the window icon into the caller's pixel array, computed from a few constants instead of
 * loaded from an image. One pass gives each pixel its background, transparent, grey or white; a
 * second lays the glider's cells over it, so the order of the passes matters.
 */
#include "frontends/window/icon.h"

namespace {

constexpr std::uint32_t Transparent = 0x00000000u;
constexpr std::uint32_t Grey = 0xFFAAAAAAu;
constexpr std::uint32_t White = 0xFFFFFFFFu;
constexpr std::uint32_t Magenta = 0xFFAA00AAu;

constexpr int CornerRadius = 6;
constexpr int FieldInset = 4;
constexpr int CellSize = 8;

// Top-left corners of the glider's cells, as the desktop icon draws them.
constexpr int GliderCells[][2] = {{18, 38}, {28, 18}, {28, 38}, {38, 28}, {38, 38}};

// Outside the rounded corner of the tile: in a corner square and beyond the quarter circle.
bool OutsideTile(int x, int y) {
    const int last = IconSize - 1;
    // Clamps the pixel to the square on which the corner circles are centred. Beside a straight
    // edge one distance is 0 and the other at most 6, which stays inside.
    const int cx = x < CornerRadius          ? CornerRadius
                   : x > last - CornerRadius ? last - CornerRadius
                                             : x;
    const int cy = y < CornerRadius          ? CornerRadius
                   : y > last - CornerRadius ? last - CornerRadius
                                             : y;
    const int dx = x - cx;
    const int dy = y - cy;
    // Squares spare a root: (0, 0) gives 36 + 36 = 72 > 36, outside; (2, 2) gives 16 + 16 = 32,
    // inside.
    return dx * dx + dy * dy > CornerRadius * CornerRadius;
}

} // namespace

void BuildIcon(std::uint32_t (&pixels)[IconSize * IconSize]) {
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            const bool in_field = x >= FieldInset && x < IconSize - FieldInset && y >= FieldInset &&
                                  y < IconSize - FieldInset;
            pixels[y * IconSize + x] = OutsideTile(x, y) ? Transparent : in_field ? White : Grey;
        }
    }
    // Needs no bounds check: a corner at 38 plus CellSize ends at 46, short of the field's limit
    // of 60.
    for (const auto& cell : GliderCells) {
        for (int y = cell[1]; y < cell[1] + CellSize; ++y) {
            for (int x = cell[0]; x < cell[0] + CellSize; ++x) {
                pixels[y * IconSize + x] = Magenta;
            }
        }
    }
}
