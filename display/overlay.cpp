#include "display/overlay.h"

#include <algorithm>

#include "engine/grid.h"

namespace {

// Which scan line of a grid row a mark goes on; the value is the offset of its overlay row.
enum class Line { Above = 99, On = 0, Below = 100 };

enum class Pixels { Right, Both };

// Drawing ORs pixel value 3 in, erasing ANDs exactly those bits out again.
struct Pen {
    void (*write)(std::uint8_t x, std::uint8_t y, std::uint16_t bits);
    std::uint16_t right; // the right pixel of the nibble only: the cell pixel stays
    std::uint16_t both;  // both pixels: odd scan lines only, where no cell lives
};

constexpr Pen DrawPen{OrCellBits, MarkBits, NibbleBits};
constexpr Pen ErasePen{AndCellBits, NibbleBits & ~MarkBits, 0};

// A box may reach beyond the grid; a mark that would leave it, or land on a grid row where
// an odd scan line was meant (above row 0), is skipped rather than written into a cell.
void Mark(const Pen& pen, int column, int grid_row, Line line, Pixels pixels) {
    const int row = grid_row + static_cast<int>(line);
    const bool row_fits =
        line == Line::On ? row >= 0 && row < GridRows : row >= GridRows && row < 2 * GridRows;
    if (column < 0 || column >= GridColumns || !row_fits) {
        return;
    }
    pen.write(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row),
              pixels == Pixels::Right ? pen.right : pen.both);
}

// The ring of eight pixels around the cell pixel; the left column belongs to the neighbour
// cell, which for column 0 is column 159 at the other edge of the screen.
void StrokeCursor(const Pen& pen, std::uint8_t x, std::uint8_t y) {
    const int left = (x + GridColumns - 1) % GridColumns;
    Mark(pen, left, y, Line::Above, Pixels::Right);
    Mark(pen, x, y, Line::Above, Pixels::Both);
    Mark(pen, left, y, Line::On, Pixels::Right);
    Mark(pen, x, y, Line::On, Pixels::Right);
    Mark(pen, left, y, Line::Below, Pixels::Right);
    Mark(pen, x, y, Line::Below, Pixels::Both);
}

// A one-pixel frame around the cell pixels of (x1, y1) to (x2, y2). Its left edge lies in the
// right pixels of column x1 - 1, which wraps to column 159 for x1 = 0 as the cursor's does.
void StrokeBox(const Pen& pen, int x1, int y1, int x2, int y2) {
    const int left = x1 == 0 ? GridColumns - 1 : x1 - 1;
    Mark(pen, left, y1, Line::Above, Pixels::Right);
    Mark(pen, left, y2, Line::Below, Pixels::Right);
    for (int i = std::max(x1, 0); i <= x2 && i < GridColumns; ++i) {
        Mark(pen, i, y1, Line::Above, Pixels::Both);
        Mark(pen, i, y2, Line::Below, Pixels::Both);
    }
    for (int j = std::max(y1, 0); j <= y2 && j < GridRows; ++j) {
        Mark(pen, left, j, Line::On, Pixels::Right);
        Mark(pen, left, j, Line::Below, Pixels::Right);
        Mark(pen, x2, j, Line::On, Pixels::Right);
        Mark(pen, x2, j, Line::Below, Pixels::Right);
    }
}

} // namespace

void DrawCursor(std::uint8_t x, std::uint8_t y) {
    StrokeCursor(DrawPen, x, y);
}
void EraseCursor(std::uint8_t x, std::uint8_t y) {
    StrokeCursor(ErasePen, x, y);
}

void DrawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    StrokeBox(DrawPen, x1, y1, x2, y2);
}

void EraseBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    StrokeBox(ErasePen, x1, y1, x2, y2);
}

int NextColumn(int x) {
    return x < GridColumns - 1 ? x + 1 : 0;
}
int PrevColumn(int x) {
    return x > 0 ? x - 1 : GridColumns - 1;
}
int NextRow(int y) {
    return y < GridRows - 1 ? y + 1 : GridRows - 1;
}
int PrevRow(int y) {
    return y > 1 ? y - 1 : 1;
}
