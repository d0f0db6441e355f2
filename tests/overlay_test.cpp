/*
 * Draws the cursor ring and the box over a populated field and compares the marked pixels with
 * maps built by hand. The fixture fills the grid and keeps a copy of the screen and both field
 * copies; a test then draws, checks the marks and the cell bits, erases at the same coordinates
 * and expects all three buffers back byte for byte. The buffers are globals, so within a table
 * each case relies on the erase before it having restored the field. A last test covers the
 * cursor's step functions, which need no field.
 */
#include "display/overlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "engine/grid.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/scenario.h"

namespace {

using scenario::Describe;
using scenario::MarkPixels;
using scenario::PixelMap;
using scenario::Ring;

// Parts may overlap, as a row and a column do at a corner; both hold 3 there, so it does not
// matter which entry is kept.
PixelMap Joined(std::initializer_list<PixelMap> parts) {
    PixelMap all;
    for (const PixelMap& part : parts) {
        all.insert(part.begin(), part.end());
    }
    return all;
}

// Both ends are inclusive, and a range whose start exceeds its end gives an empty map. The value 3
// is the two-bit colour of a mark.
PixelMap Lit(int px_from, int px_to, int line_from, int line_to) {
    PixelMap run;
    for (int line = line_from; line <= line_to; ++line) {
        for (int px = px_from; px <= px_to; ++px) {
            run[{px, line}] = 3;
        }
    }
    return run;
}

PixelMap Row(int line, int px_from, int px_to) {
    return Lit(px_from, px_to, line, line);
}
PixelMap Column(int px, int line_from, int line_to) {
    return Lit(px, px, line_from, line_to);
}

// Copies of the screen and both field copies. Matches compares whole buffers, so a mark left on an
// odd scan line, which holds no cells, is found too.
struct Snapshot {
    std::uint8_t screen[ScreenBufferBytes];
    std::uint16_t saved[GridWords];
    std::uint16_t work[GridWords];

    void Take() {
        std::memcpy(screen, ScreenBuffer, sizeof screen);
        std::memcpy(saved, SavedScreen, sizeof saved);
        std::memcpy(work, WorkGrid, sizeof work);
    }
    bool Matches() const {
        return std::memcmp(screen, ScreenBuffer, sizeof screen) == 0 &&
               std::memcmp(saved, SavedScreen, sizeof saved) == 0 &&
               std::memcmp(work, WorkGrid, sizeof work) == 0;
    }
};

// Compares the cell bits of the even bank with a snapshot, marks masked out.
bool CellsMatch(const Snapshot& before) {
    for (std::size_t i = 0; i < EvenBankBytes; ++i) {
        // A byte holds two cells of two pixels. 0xCC keeps the left pixel of each, where the cell
        // lives, and drops the right one, where marks go.
        if ((ScreenBuffer[i] & 0xCC) != (before.screen[i] & 0xCC)) {
            return false;
        }
    }
    return true;
}

class OverlayTest : public ::testing::Test {
  protected:
    // A field with live cells everywhere, every third cell of every row, so that each mark
    // lies next to or over some cell that it must not change.
    void SetUp() override {
        // The grid outlives a test, so cells of the previous one must go first.
        ClearGrid();
        for (int y = 0; y < GridRows; ++y) {
            for (int x = y % 3; x < GridColumns; x += 3) {
                SetCell(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
            }
        }
        SetCell(80, 50);
        // Row 10 starts at column 1 in the loop above, so without this the wrap case would
        // surround a dead cell.
        SetCell(0, 10);
        before.Take();
    }

    Snapshot before;
};

struct CursorCase {
    const char* name;
    std::uint8_t x, y;
};

TEST_F(OverlayTest, CursorIsTheRingAroundTheCellAndErasesWithoutTrace) {
    // clang-format off
    const CursorCase cases[] = {
        {"middle, on a live cell", 80, 50},
        {"column 0 wraps to pixel column 319", 0, 10},
        {"last column", 159, 40},
        {"row 1, under the top line", 7, 1},
        {"row 99 reaches scan line 199", 33, 99},
        {"bottom-right corner", 159, 99},
    };
    // clang-format on
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCursor(c.x, c.y);
        EXPECT_EQ(Describe(MarkPixels()), Describe(Ring(c.x, c.y)));
        EXPECT_TRUE(CellsMatch(before));
        EraseCursor(c.x, c.y);
        EXPECT_TRUE(before.Matches());
    }
}

TEST_F(OverlayTest, CursorMarksOnGridRowsReachTheCopiesAndLeaveThemAgain) {
    DrawCursor(80, 50);
    // Cell (80, 50) is live: nibble 8 plus the right-pixel mark 3.
    EXPECT_EQ(GetCell(80, 50), 11);
    EXPECT_EQ(std::memcmp(SavedScreen, ScreenBuffer, EvenBankBytes), 0);
    EXPECT_EQ(std::memcmp(WorkGrid, ScreenBuffer, EvenBankBytes), 0);
    EraseCursor(80, 50);
    EXPECT_EQ(GetCell(80, 50), 8);
    EXPECT_TRUE(before.Matches());
}

// Signed corners, unlike CursorCase, because a box may start left of or above the grid and end
// beyond it.
struct BoxCase {
    const char* name;
    std::int16_t x1, y1, x2, y2;
    PixelMap expected;
};

TEST_F(OverlayTest, BoxFramesTheAreaAndNeverLeavesTheGrid) {
    // clang-format off
    const BoxCase cases[] = {
        {"one cell is the cursor ring", 80, 50, 80, 50, Ring(80, 50)},
        {"one cell in column 0 is the cursor ring", 0, 10, 0, 10, Ring(0, 10)},
        {"area", 10, 20, 14, 22,
         Joined({Row(39, 19, 29), Row(45, 19, 29), Column(19, 39, 45), Column(29, 39, 45)})},
        {"x2 < x1: corners and sides only", 10, 10, 5, 20,
         Joined({Column(19, 19, 41), Column(11, 20, 41)})},
        {"y2 < y1: top and bottom only", 10, 20, 12, 15,
         Joined({Row(39, 19, 25), Row(31, 19, 25)})},
        {"left edge of column 0 wraps to pixel column 319", 0, 10, 3, 12,
         Joined({Row(19, 0, 7), Row(25, 0, 7), Column(319, 19, 25), Column(7, 19, 25)})},
        {"row 0 has no line above it", 5, 0, 8, 3,
         Joined({Row(7, 9, 17), Column(9, 0, 7), Column(17, 0, 7)})},
        {"past the last column", 150, 10, 165, 12,
         Joined({Row(19, 299, 319), Row(25, 299, 319), Column(299, 19, 25)})},
        {"past the last row", 10, 95, 12, 105,
         Joined({Row(189, 19, 25), Column(19, 189, 199), Column(25, 189, 199)})},
        {"upper-left corner off the grid", -5, -5, 2, 2,
         Joined({Row(5, 0, 5), Column(5, 0, 5)})},
        {"whole grid", 1, 1, 159, 99,
         Joined({Row(1, 1, 319), Row(199, 1, 319), Column(1, 1, 199), Column(319, 1, 199)})},
    };
    // clang-format on
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawBox(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Describe(MarkPixels()), Describe(c.expected));
        EXPECT_TRUE(CellsMatch(before));
        EraseBox(c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(before.Matches());
    }
}

// Row 0 is no resting place for the cursor: PrevRow lifts it to 1 as well as stopping there.
TEST(CursorSteps, ColumnsWrapAndRowsStopAtOneAndNinetyNine) {
    struct Case {
        const char* name;
        int (*step)(int);
        int from, to;
    };
    // clang-format off
    const Case cases[] = {
        {"NextColumn 5", NextColumn, 5, 6},     {"NextColumn 159", NextColumn, 159, 0},
        {"PrevColumn 5", PrevColumn, 5, 4},     {"PrevColumn 0", PrevColumn, 0, 159},
        {"NextRow 50", NextRow, 50, 51},        {"NextRow 99", NextRow, 99, 99},
        {"PrevRow 50", PrevRow, 50, 49},        {"PrevRow 2", PrevRow, 2, 1},
        {"PrevRow 1", PrevRow, 1, 1},           {"PrevRow 0", PrevRow, 0, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.step(c.from), c.to) << c.name;
    }
}

} // namespace
