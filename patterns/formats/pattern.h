#pragma once
// A pattern as every format reads and writes it: a description and the live cells as offsets
// from the top-left cell of the area they came from, within the extent of .LIF, the program's
// own format; and where the read dialog may stand its box.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int LifColumns = 160; // column offsets 0 to 159
constexpr int LifRows = 99;     // row offsets 0 to 98: row 0 of the grid is never saved
constexpr std::size_t LifDescriptionLength = 40;

// The reason for live cells that span more than the format's 160 columns, or the 99 rows a box
// may cover: "pattern 161 x 29 is larger than the field's 160 x 99".
std::string TooLargeReason(std::int64_t columns, std::int64_t rows);

struct Pattern {
    std::string description;                // at most LifDescriptionLength characters
    int width = 1;                          // W: the largest column offset, at least 1
    int height = 1;                         // H: the largest row offset, at least 1
    std::bitset<LifColumns * LifRows> live; // bit dy * LifColumns + dx
};

inline bool IsLive(const Pattern& pattern, int dx, int dy) {
    return pattern.live[static_cast<std::size_t>(dy * LifColumns + dx)];
}

// Marks (dx, dy) live and widens W and H to it; offsets within the format's ranges.
void MarkLive(Pattern& pattern, int dx, int dy);

// Where the read dialog may stand a pattern's box, (x0, y0) to (x0 + W, y0 + H): within grid
// columns 0 to 159 and rows 1 to 99, and off column 0. A box at column 0 has its left side in
// the margin of column 159 at the other edge, where its right side also lies: only a pattern as
// wide as the field (W = 159) stands there, at its own columns, and moves up and down only.
bool BoxFits(int x0, int y0, const Pattern& pattern);

// The box's first place: x0 = 80 - W div 2, y0 = 50 - H div 2, the middle of the grid; column 0
// for a pattern as wide as the field. Every pattern the readers accept fits there.
int StartColumn(const Pattern& pattern);
int StartRow(const Pattern& pattern);

// Where a tap on grid cell (x, y) stands the box: centred on the cell, as near as it fits.
void BoxAtCell(int x, int y, const Pattern& pattern, int& x0, int& y0);
