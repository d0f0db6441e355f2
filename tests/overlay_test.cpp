#include "display/overlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "engine/grid.h"
#include "platform/screen_buffer.h"

namespace {

constexpr int ScreenWidth = 320;
constexpr int ScreenLines = 200;

using Pixel = std::pair<int, int>; // pixel column, scan line
using PixelMap = std::map<Pixel, int>;

int PixelValue(int px, int line) {
    const std::size_t byte = (line % 2 == 1 ? 8192u : 0u) +
                             80u * static_cast<std::size_t>(line / 2) +
                             static_cast<std::size_t>(px / 4);
    return (ScreenBuffer[byte] >> (6 - 2 * (px % 4))) & 3;
}

// Every lit pixel that no cell owns: both pixels of odd scan lines, the right pixel of each
// nibble on even ones.
PixelMap MarkPixels() {
    PixelMap marks;
    for (int line = 0; line < ScreenLines; ++line) {
        for (int px = 0; px < ScreenWidth; ++px) {
            const bool cell_pixel = line % 2 == 0 && px % 2 == 0;
            if (!cell_pixel && PixelValue(px, line) != 0) {
                marks[{px, line}] = PixelValue(px, line);
            }
        }
    }
    return marks;
}

PixelMap InValue3(std::initializer_list<PixelMap> parts) {
    PixelMap all;
    for (const PixelMap& part : parts) {
        all.insert(part.begin(), part.end());
    }
    return all;
}

PixelMap Run(int px_from, int px_to, int line_from, int line_to) {
    PixelMap run;
    for (int line = line_from; line <= line_to; ++line) {
        for (int px = px_from; px <= px_to; ++px) {
            run[{px, line}] = 3;
        }
    }
    return run;
}

PixelMap Row(int line, int px_from, int px_to) {
    return Run(px_from, px_to, line, line);
}
PixelMap Column(int px, int line_from, int line_to) {
    return Run(px, px, line_from, line_to);
}

// The eight pixels around the cell pixel of (x, y), the left column wrapping round the screen.
PixelMap Ring(int x, int y) {
    PixelMap ring;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) {
                ring[{(2 * x + dx + ScreenWidth) % ScreenWidth, 2 * y + dy}] = 3;
            }
        }
    }
    return ring;
}

std::string Describe(const PixelMap& pixels) {
    std::string text;
    for (const auto& [pixel, value] : pixels) {
        text += "(" + std::to_string(pixel.first) + "," + std::to_string(pixel.second) +
                ")=" + std::to_string(value) + " ";
    }
    return text;
}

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
        ClearGrid();
        for (int y = 0; y < GridRows; ++y) {
            for (int x = y % 3; x < GridColumns; x += 3) {
                SetCell(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
            }
        }
        SetCell(80, 50);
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
         InValue3({Row(39, 19, 29), Row(45, 19, 29), Column(19, 39, 45), Column(29, 39, 45)})},
        {"x2 < x1: corners and sides only", 10, 10, 5, 20,
         InValue3({Column(19, 19, 41), Column(11, 20, 41)})},
        {"y2 < y1: top and bottom only", 10, 20, 12, 15,
         InValue3({Row(39, 19, 25), Row(31, 19, 25)})},
        {"left edge of column 0 wraps to pixel column 319", 0, 10, 3, 12,
         InValue3({Row(19, 0, 7), Row(25, 0, 7), Column(319, 19, 25), Column(7, 19, 25)})},
        {"row 0 has no line above it", 5, 0, 8, 3,
         InValue3({Row(7, 9, 17), Column(9, 0, 7), Column(17, 0, 7)})},
        {"past the last column", 150, 10, 165, 12,
         InValue3({Row(19, 299, 319), Row(25, 299, 319), Column(299, 19, 25)})},
        {"past the last row", 10, 95, 12, 105,
         InValue3({Row(189, 19, 25), Column(19, 189, 199), Column(25, 189, 199)})},
        {"upper-left corner off the grid", -5, -5, 2, 2,
         InValue3({Row(5, 0, 5), Column(5, 0, 5)})},
        {"whole grid", 1, 1, 159, 99,
         InValue3({Row(1, 1, 319), Row(199, 1, 319), Column(1, 1, 199), Column(319, 1, 199)})},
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
