#pragma once
// The .LIF text format without any dialog: a description line, then one line per live cell,
// "DX  DY", the offsets from the area's top-left cell, sorted by row and then by column.

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

constexpr int LifColumns = 160; // column offsets 0 to 159
constexpr int LifRows = 99;     // row offsets 0 to 98: row 0 of the grid is never saved
constexpr std::size_t LifDescriptionLength = 40;
constexpr std::size_t DosNameLength = 12;

struct LifPattern {
    std::string description;                // at most LifDescriptionLength characters
    int width = 1;                          // W: the largest column offset, at least 1
    int height = 1;                         // H: the largest row offset, at least 1
    std::bitset<LifColumns * LifRows> live; // bit dy * LifColumns + dx
};

inline bool IsLive(const LifPattern& pattern, int dx, int dy) {
    return pattern.live[static_cast<std::size_t>(dy * LifColumns + dx)];
}

// Marks (dx, dy) live and widens W and H to it; offsets within the format's ranges.
void MarkLive(LifPattern& pattern, int dx, int dy);

// Where the load dialog may stand a pattern's box, (x0, y0) to (x0 + W, y0 + H): within grid
// columns 0 to 159 and rows 1 to 99, and off column 0. A box at column 0 has its left side in
// the margin of column 159 at the other edge, where its right side also lies: only a pattern as
// wide as the field (W = 159) stands there, at its own columns, and moves up and down only.
bool BoxFits(int x0, int y0, const LifPattern& pattern);

// The box's first place: x0 = 80 - W div 2, y0 = 50 - H div 2, the middle of the grid; column 0
// for a pattern as wide as the field. Every pattern the readers accept fits there.
int StartColumn(const LifPattern& pattern);
int StartRow(const LifPattern& pattern);

// Where a tap on grid cell (x, y) stands the box: centred on the cell, as near as it fits.
void BoxAtCell(int x, int y, const LifPattern& pattern, int& x0, int& y0);

// A typed name as a file name: its first 12 characters; when no "." is anywhere in it,
// ".LIF" is appended and the result cut to 12 characters again.
std::string CompleteLifName(std::string_view typed);

// The file's text: the description line and the cell lines, each ended by CR LF. Every live
// cell lies within W and H, as MarkLive keeps them.
std::string FormatLif(const LifPattern& pattern);

// A reader's reason for refusing a file at one of its lines: "line 7" followed by `what`.
std::string LineProblem(int line, std::string_view what);

// The reason for a line that should hold two integers and does not.
constexpr std::string_view NotCellLine = " is not a cell line";

// Reads a whole file's text into `pattern`. Returns an empty string when every line is in the
// format, else the reason, at most 40 characters ("line 7 is not a cell line"); `pattern` is
// then not to be used. White space after the last cell line is skipped.
std::string ParseLif(std::string_view content, LifPattern& pattern);
