/*
 * Drives the cell functions of the grid and then compares raw bytes of the display memory with
 * hand-computed values. Three buffers share one layout: the even bank of ScreenBuffer, which the
 * tests read as the picture, and its two copies SavedScreen and WorkGrid. Since they are globals
 * that outlive a test, the fixture empties them first, and loops over cases clear them again.
 * Edits of single cells come first, then whole-grid clearing, saving and restoring, then stamps
 * and coordinates off the field.
 */
#include "engine/grid.h"

#include "platform/pc/bios.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/scenario.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using scenario::CellSet;

class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetBios();
        ClearGrid();
    }

    // Decodes the even bank only, so cells lit in the overlay rows 100 to 199 do not show up in
    // this set.
    static CellSet LiveCells() { return scenario::LiveCells(scenario::EvenBank()); }

    // Compares whole bytes, so a mark or text pixel that differs counts as much as a live bit. The
    // odd bank has no copy and is left out.
    static bool CopiesMatchScreen() {
        return std::memcmp(SavedScreen, ScreenBuffer, EvenBankBytes) == 0 &&
               std::memcmp(WorkGrid, ScreenBuffer, EvenBankBytes) == 0;
    }

    // The range is half-open: `end` itself is not read.
    static bool BytesAreZero(std::size_t first, std::size_t end) {
        for (std::size_t b = first; b < end; ++b) {
            if (ScreenBuffer[b] != 0) {
                return false;
            }
        }
        return true;
    }
};

// Every cell of both row ranges lands on exactly the pixel pair that the mode-4 layout gives
// it: pixels 2x and 2x + 1 of scan line 2y (grid rows) or 2(y - 100) + 1 (overlay rows).
// The nibbles are all distinct, so once every cell is lit both banks are full and the gaps
// are still empty.
TEST_F(GridTest, EveryCellMapsToItsPixelPair) {
    for (int y = 0; y < 2 * GridRows; ++y) {
        for (int x = 0; x < GridColumns; ++x) {
            const int line = y < GridRows ? 2 * y : 2 * (y - GridRows) + 1;
            const std::size_t byte =
                ScanLineAddress(static_cast<std::size_t>(line)) + static_cast<std::size_t>(x / 2);
            // Two cells share a byte, the even column in the high nibble because the leftmost
            // pixel sits in the highest bits.
            const std::uint8_t nibble = x % 2 == 0 ? 0xF0 : 0x0F;
            // Nothing is cleared between cells, so a lit nibble here means that an earlier cell
            // was written to this one's place.
            ASSERT_EQ(ScreenBuffer[byte] & nibble, 0) << "cell (" << x << ", " << y << ")";
            OrCellBits(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 15);
            ASSERT_EQ(ScreenBuffer[byte] & nibble, nibble) << "cell (" << x << ", " << y << ")";
            ASSERT_EQ(GetCell(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)), 15)
                << "cell (" << x << ", " << y << ")";
        }
    }
    for (std::size_t b = 0; b < ScreenBufferBytes; ++b) {
        const bool used = b < EvenBankBytes || (b >= OddBankOffset && b < UsedBufferBytes);
        ASSERT_EQ(ScreenBuffer[b], used ? 0xFF : 0x00) << "byte " << b;
    }
}

TEST_F(GridTest, SetCellWritesScreenAndBothCopies) {
    // `byte` is y * 80 + x / 2: the bottom-right cell gives 99 * 80 + 79 = 7999. A live cell is
    // the nibble 8, so an even column reads 0x80 and an odd one 0x08.
    struct Case {
        const char* name;
        std::uint8_t x, y;
        std::size_t byte;
        std::uint8_t value;
    };
    // clang-format off
    const Case cases[] = {
        {"top-left",     0,   0,  0,    0x80},
        {"column 3",     3,   0,  1,    0x08},
        {"bottom-right", 159, 99, 7999, 0x08},
    };
    // clang-format on
    for (const Case& c : cases) {
        ClearGrid();
        SetCell(c.x, c.y);
        EXPECT_EQ(ScreenBuffer[c.byte], c.value) << c.name;
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(SavedScreen)[c.byte], c.value) << c.name;
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(WorkGrid)[c.byte], c.value) << c.name;
        EXPECT_EQ(GetCell(c.x, c.y), 8) << c.name;
        EXPECT_EQ(LiveCells(), (CellSet{{c.x, c.y}})) << c.name;
    }
}

// Words are little-endian: columns 4 and 5 fill the low byte with 0x88, and column 6 puts 0x80 in
// the high byte, hence 0x8088. The wrong byte order would give 0x8880.
TEST_F(GridTest, ThreeCellsOfOneWord) {
    SetCell(4, 0);
    SetCell(5, 0);
    SetCell(6, 0);
    EXPECT_EQ(ReadScreenWord(1), 0x8088);
    EXPECT_EQ(SavedScreen[1], 0x8088);
    EXPECT_EQ(WorkGrid[1], 0x8088);
}

TEST_F(GridTest, OverlayRowsExistOnlyOnScreen) {
    OrCellBits(5, 150, 15);
    EXPECT_EQ(ReadScreenWord(6097), 0x000F);
    EXPECT_EQ(ScreenBuffer[12194], 0x0F);
    for (int k = 0; k < GridWords; ++k) {
        ASSERT_EQ(SavedScreen[k], 0) << "word " << k;
        ASSERT_EQ(WorkGrid[k], 0) << "word " << k;
    }
    EXPECT_EQ(GetCell(5, 150), 15);
    AndCellBits(5, 150, 12);
    EXPECT_EQ(GetCell(5, 150), 12);
}

// A cell nibble holds the live bit 8 and a mark in the low two bits, so a marked live cell reads 8
// + 3 = 11. Each operation may change its own part only: ClearCell leaves 3, and the mask 12
// leaves 8.
TEST_F(GridTest, CellUnderMark) {
    struct Case {
        const char* name;
        void (*operation)(std::uint8_t, std::uint8_t);
        std::uint16_t expected;
    };
    const Case cases[] = {
        {"ClearCell keeps the mark", [](std::uint8_t x, std::uint8_t y) { ClearCell(x, y); }, 3},
        {"AndCellBits 12 keeps the cell",
         [](std::uint8_t x, std::uint8_t y) { AndCellBits(x, y, 12); }, 8},
        {"SetCell keeps the mark", [](std::uint8_t x, std::uint8_t y) { SetCell(x, y); }, 11},
    };
    for (const Case& c : cases) {
        // Columns 40 to 43 are the four nibbles of one word. At 40 and 43 one neighbour lies in
        // the adjoining word, so edits across a word border are covered too.
        for (std::uint8_t x = 40; x < 44; ++x) { // every nibble position
            ClearGrid();
            SetCell(x - 1, 7); // neighbours in the same word must not change
            SetCell(x + 1, 7);
            SetCell(x, 7);
            OrCellBits(x, 7, 3);
            ASSERT_EQ(GetCell(x, 7), 11) << c.name << ", column " << int{x};
            c.operation(x, 7);
            EXPECT_EQ(GetCell(x, 7), c.expected) << c.name << ", column " << int{x};
            EXPECT_EQ(GetCell(x - 1, 7), 8) << c.name << ", column " << int{x};
            EXPECT_EQ(GetCell(x + 1, 7), 8) << c.name << ", column " << int{x};
            EXPECT_TRUE(CopiesMatchScreen()) << c.name << ", column " << int{x};
        }
    }
}

TEST(CellNibble, LiveMeansTheLiveBitWhateverTheMarkAndTextBits) {
    // Bit 8 alone decides: 11, a live cell under a mark, is live, while 7, with all the lower bits
    // set, is dead.
    for (unsigned nibble = 0; nibble <= 15; ++nibble) {
        EXPECT_EQ(IsLiveNibble(nibble), nibble >= 8) << "nibble " << nibble;
    }
}

TEST_F(GridTest, CellEditCopiesTheWholeSavedWordIntoWorkGrid) {
    // Column 8 is the high nibble of the low byte in word 2 of row 3, and column 9 the low nibble
    // beside it, so together they read 0x0088. The edit of column 9 must replace the stale
    // WorkGrid word by the saved one; merging only the new bit would keep the stale live bits.
    SetCell(8, 3);
    WorkGrid[3 * WordsPerRow + 2] = LiveBits; // as a step on WorkGrid alone would leave it
    SetCell(9, 3);
    EXPECT_EQ(SavedScreen[3 * WordsPerRow + 2], 0x0088);
    EXPECT_EQ(WorkGrid[3 * WordsPerRow + 2], 0x0088);
    ClearCell(8, 3);
    EXPECT_EQ(WorkGrid[3 * WordsPerRow + 2], 0x0008);
}

TEST_F(GridTest, ColumnIsReducedModulo160) {
    OrCellBits(165, 2, 8);
    EXPECT_EQ(LiveCells(), (CellSet{{5, 2}}));
}

// All four buffers start full of ones, so a buffer that ClearGrid skipped cannot pass by having
// been empty already. The screen check runs through the gap between the banks as well.
TEST_F(GridTest, ClearGridEmptiesEverything) {
    std::memset(ScreenBuffer, 0xFF, ScreenBufferBytes);
    std::memset(WorkGrid, 0xFF, sizeof WorkGrid);
    std::memset(SavedScreen, 0xFF, sizeof SavedScreen);
    std::memset(TripleSums, 0xFF, sizeof TripleSums);
    ClearGrid();
    EXPECT_TRUE(BytesAreZero(0, UsedBufferBytes));
    for (int k = 0; k < GridWords; ++k) {
        ASSERT_EQ(WorkGrid[k] | SavedScreen[k] | TripleSums[k], 0) << "word " << k;
    }
}

TEST_F(GridTest, SaveAndRestoreScreen) {
    SetCell(10, 10);
    OrCellBits(11, 10, 3); // a mark on a grid row is part of the picture
    SaveScreen();
    std::uint8_t saved_even_bank[EvenBankBytes];
    // Kept apart from SavedScreen, so that the restored picture is not judged only by the buffer
    // it came from.
    std::memcpy(saved_even_bank, ScreenBuffer, EvenBankBytes);

    // Menu text over both banks, a cursor on the last overlay line, a stale WorkGrid.
    for (std::size_t b = 0; b < ScreenBufferBytes; b += 7) {
        ScreenBuffer[b] = 0xAA;
    }
    OrCellBits(159, 199, 15);
    WorkGrid[100] = LiveBits;

    RestoreSavedScreen();
    // The even bank comes back from the saved picture, while the odd bank has none and must be
    // emptied. WorkGrid has to follow the picture too, or the stale word at 100 would remain.
    EXPECT_EQ(std::memcmp(ScreenBuffer, saved_even_bank, EvenBankBytes), 0);
    EXPECT_TRUE(CopiesMatchScreen());
    EXPECT_TRUE(BytesAreZero(EvenBankBytes, UsedBufferBytes)) << "gap and odd bank";
    EXPECT_EQ(ScreenBuffer[ScanLineAddress(199) + ScanLineBytes - 1], 0) << "scan line 199";
}

TEST_F(GridTest, SaveScreenCopiesTextPixelsToo) {
    // Written straight to the screen, past the cell functions, so the copies know nothing of it
    // until SaveScreen. The byte must arrive whole, not reduced to its live bits.
    ScreenBuffer[123] = 0x5A;
    SaveScreen();
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(SavedScreen)[123], 0x5A);
}

TEST_F(GridTest, Stamps) {
    struct Case {
        const char* name;
        void (*stamp)(std::int16_t, std::int16_t);
        std::int16_t x, y;
        CellSet cells;
    };
    // The coordinates name the top-left corner of the stamp's box, which need not be live itself:
    // the R-pentomino at (80, 50) leaves that corner dead.
    const Case cases[] = {
        {"arch",
         StampArch,
         10,
         85,
         {{10, 85}, {11, 85}, {12, 85}, {13, 85}, {14, 85}, {10, 86}, {14, 86}}},
        {"R-pentomino",
         StampRPentomino,
         80,
         50,
         {{81, 50}, {82, 50}, {80, 51}, {81, 51}, {81, 52}}},
    };
    for (const Case& c : cases) {
        ClearGrid();
        c.stamp(c.x, c.y);
        EXPECT_EQ(LiveCells(), c.cells) << c.name;
        EXPECT_TRUE(CopiesMatchScreen()) << c.name;
        // Onto cells that are already live and next to live ones: nothing is cleared.
        SetCell(static_cast<std::uint8_t>(c.x + 2), static_cast<std::uint8_t>(c.y + 1));
        c.stamp(c.x, c.y);
        // The extra cell, (12, 86) for the arch and (82, 51) for the R-pentomino, lies inside the
        // box but is no part of the stamp. It must survive the second stamping.
        CellSet with_extra = c.cells;
        with_extra.insert({c.x + 2, c.y + 1});
        EXPECT_EQ(LiveCells(), with_extra) << c.name;
    }
}

// No caller passes coordinates off the field; should one do it, nothing outside display
// memory is touched, reads give a dead cell, and stamps drop the cells that do not fit.
TEST_F(GridTest, CoordinatesOffTheFieldTouchNothing) {
    OrCellBits(3, 200, 15);
    SetCell(0, 255);
    EXPECT_TRUE(BytesAreZero(0, ScreenBufferBytes));
    // Lights columns 0 and 1 of row 0, so a read that clamped -1 to 0 or wrapped 160 to 0 would
    // return 15. Reads therefore do not reduce the column, as OrCellBits does.
    ScreenBuffer[0] = 0xFF;
    EXPECT_EQ(GetCell(-1, 0), 0);
    EXPECT_EQ(GetCell(160, 0), 0);
    EXPECT_EQ(GetCell(0, 200), 0);
    EXPECT_EQ(GetCell(0, -1), 0);
    ScreenBuffer[0] = 0;
    // The arch is five columns wide, so 160 and 161 fall off the right edge, and with them the
    // right foot at (161, 99). Wrapped cells would appear in columns 0 and 1.
    StampArch(157, 98);
    EXPECT_EQ(LiveCells(), (CellSet{{157, 98}, {158, 98}, {159, 98}, {157, 99}}));
}

} // namespace
