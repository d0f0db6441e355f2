/*
 * Marks live cells in a pattern's bitset and works out where its box may stand on the grid. The
 * placing functions share one rule: a width of 159 pins the box to column 0, and narrower boxes
 * keep off that column.
 */
#include "patterns/formats/pattern.h"

#include <algorithm>

std::string TooLargeReason(std::int64_t columns, std::int64_t rows) {
    return "pattern " + std::to_string(columns) + " x " + std::to_string(rows) +
           " is larger than the field's " + std::to_string(LifColumns) + " x " +
           std::to_string(LifRows);
}

void MarkLive(Pattern& pattern, int dx, int dy) {
    pattern.live.set(static_cast<std::size_t>(dy * LifColumns + dx));
    pattern.width = std::max(pattern.width, dx);
    pattern.height = std::max(pattern.height, dy);
}

namespace {

// The grid rows that a box may cover: row 0 is never marked, as the cursor rules never reach it.
constexpr int TopRow = 1;
constexpr int BottomRow = LifRows;

bool IsFullWidth(const Pattern& pattern) {
    return pattern.width == LifColumns - 1;
}

} // namespace

bool BoxFits(int x0, int y0, const Pattern& pattern) {
    int left = IsFullWidth(pattern) ? 0 : 1;
    return x0 >= left && x0 + pattern.width < LifColumns && y0 >= TopRow &&
           y0 + pattern.height <= BottomRow;
}

int StartColumn(const Pattern& pattern) {
    // W = 158 gives 80 - 79 = 1, so the right side lands on 159, the last column.
    return IsFullWidth(pattern) ? 0 : LifColumns / 2 - pattern.width / 2;
}

int StartRow(const Pattern& pattern) {
    return (BottomRow + 1) / 2 - pattern.height / 2;
}

void BoxAtCell(int x, int y, const Pattern& pattern, int& x0, int& y0) {
    // For W = 159 the upper bound would be 0, below the lower bound 1, which std::clamp does not
    // allow.
    x0 = IsFullWidth(pattern)
             ? 0
             : std::clamp(x - pattern.width / 2, 1, LifColumns - 1 - pattern.width);
    y0 = std::clamp(y - pattern.height / 2, TopRow, BottomRow - pattern.height);
}
