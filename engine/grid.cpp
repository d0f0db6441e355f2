#include "engine/grid.h"

#include "platform/screen/screen_buffer.h"

#include <bit>
#include <cstring>

std::uint16_t TripleSums[GridWords];
alignas(64) std::uint16_t WorkGrid[GridWords];
std::uint16_t SavedScreen[GridWords];

namespace {

constexpr int OverlayRowBase = GridRows;
constexpr int FieldRowsWithOverlay = 2 * GridRows;

int WordOf(int x, int y) {
    if (y < OverlayRowBase) {
        return WordsPerRow * y + x / 4;
    }
    return OddBankWord + WordsPerRow * (y - OverlayRowBase) + x / 4;
}

// Applies a mask to the screen word of (x, y) and, on grid rows, to SavedScreen; WorkGrid then
// takes SavedScreen's whole word, which is the current field whenever a caller edits cells.
template <typename Combine> void ChangeCell(std::uint8_t x, std::uint8_t y, Combine combine) {
    if (y >= FieldRowsWithOverlay) {
        return; // no such row: nothing to change, and nothing outside display memory
    }
    const int column = (x + GridColumns) % GridColumns;
    const int w = WordOf(column, y);
    const auto word = static_cast<std::size_t>(w);
    const int shift = NibbleShift[column % 4];
    WriteScreenWord(word, combine(ReadScreenWord(word), shift));
    if (y < GridRows) {
        SavedScreen[w] = combine(SavedScreen[w], shift);
        WorkGrid[w] = SavedScreen[w];
    }
}

// Stamps cells given as (column, row) offsets from (x, y); cells off the field are skipped
// rather than written into some other row or outside display memory.
template <std::size_t N>
void StampCells(std::int16_t x, std::int16_t y, const int (&offsets)[N][2]) {
    for (const auto& offset : offsets) {
        const int column = x + offset[0];
        const int row = y + offset[1];
        if (column >= 0 && column < GridColumns && row >= 0 && row < FieldRowsWithOverlay) {
            SetCell(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
        }
    }
}

} // namespace

int LiveCellsOnScreen() {
    int cells = 0;
    for (std::size_t w = 0; w < GridWords; ++w) {
        cells += std::popcount(unsigned{ReadScreenWord(w)} & LiveBits);
    }
    return cells;
}

void SaveScreen() {
    std::memcpy(SavedScreen, ScreenBuffer, EvenBankBytes);
}

void RestoreSavedScreen() {
    std::memcpy(WorkGrid, SavedScreen, sizeof WorkGrid);
    std::memcpy(ScreenBuffer, SavedScreen, EvenBankBytes);
    std::memset(ScreenBuffer + EvenBankBytes, 0, UsedBufferBytes - EvenBankBytes);
}

void ClearGrid() {
    std::memset(ScreenBuffer, 0, UsedBufferBytes);
    for (int k = 0; k < GridWords; ++k) {
        WorkGrid[k] = 0;
        SavedScreen[k] = 0;
        TripleSums[k] = 0;
    }
}

void OrCellBits(std::uint8_t x, std::uint8_t y, std::uint16_t bits) {
    const unsigned nibble = bits & NibbleBits;
    ChangeCell(x, y, [nibble](std::uint16_t word, int shift) {
        return static_cast<std::uint16_t>(word | (nibble << shift));
    });
}

void AndCellBits(std::uint8_t x, std::uint8_t y, std::uint16_t bits) {
    const unsigned nibble = bits & NibbleBits;
    ChangeCell(x, y, [nibble](std::uint16_t word, int shift) {
        // ones everywhere outside the nibble of x, so that only that nibble can lose bits
        const unsigned keep = ~(NibbleBits << shift) | (nibble << shift);
        return static_cast<std::uint16_t>(word & keep);
    });
}

void SetCell(std::uint8_t x, std::uint8_t y) {
    OrCellBits(x, y, LiveBit);
}

void ClearCell(std::uint8_t x, std::uint8_t y) {
    AndCellBits(x, y, MarkBits);
}

std::uint16_t GetCell(std::int16_t x, std::int16_t y) {
    if (x < 0 || x >= GridColumns || y < 0 || y >= FieldRowsWithOverlay) {
        return 0;
    }
    const unsigned word = ReadScreenWord(static_cast<std::size_t>(WordOf(x, y)));
    return static_cast<std::uint16_t>((word >> NibbleShift[x % 4]) & NibbleBits);
}

// clang-format off
void StampArch(std::int16_t x, std::int16_t y) {
    // #####
    // #...#
    static constexpr int Cells[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0},
                                       {0, 1},                         {4, 1}};
    StampCells(x, y, Cells);
}

void StampRPentomino(std::int16_t x, std::int16_t y) {
    // .##
    // ##.
    // .#.
    static constexpr int Cells[][2] = {        {1, 0}, {2, 0},
                                       {0, 1}, {1, 1},
                                               {1, 2}};
    StampCells(x, y, Cells);
}
// clang-format on
