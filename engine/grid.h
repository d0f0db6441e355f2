#pragma once
// The Life field as it lives in display memory: 160 x 100 cells, one nibble each, on the
// even scan lines of the mode-4 screen; rows 100 to 199 address the odd scan lines, which
// carry only overlay marks.

#include <cstdint>

#include "platform/screen/screen_buffer.h"

constexpr int GridColumns = 160;
constexpr int GridRows = 100;
constexpr int WordsPerRow = GridColumns / 4;      // 40: one scan line of 80 bytes
constexpr int GridWords = GridRows * WordsPerRow; // words of the even bank, WorkGrid, SavedScreen
constexpr int OddBankWord = static_cast<int>(OddBankOffset / 2); // first word of the odd bank
constexpr int EvenBankBytes = static_cast<int>(BankBytes);
static_assert(2 * WordsPerRow == ScanLineBytes && 2 * GridWords == EvenBankBytes,
              "a grid row is one even scan line, the grid the whole even bank");

// A field word (CellWord) holds four cells, one nibble each: word k of a row holds columns 4k
// to 4k + 3. The left pixels come first in display memory, so in the little-endian word value
//
//   bits     15-12      11-8       7-4        3-0
//   column   4k + 2     4k + 3     4k         4k + 1
//
// and each nibble, on a grid row, is two pixels:
//
//   bit      3          2          1-0
//            live       unused     marks (the right pixel: 3 under a cursor or box mark)
//
// A live cell with no mark on it is 8, a dead one 0; on an overlay row the whole nibble is
// the mark's (15 both pixels, 3 the right one).
constexpr unsigned NibbleBits = 0xFu;
constexpr unsigned LiveBit = 0x8u;
constexpr unsigned MarkBits = 0x3u;
constexpr unsigned LiveBits = 0x8888u; // the live bit of all four cells of a word

// Shift that brings a nibble value into the position of column x within its word, by x mod 4.
constexpr int NibbleShift[4] = {4, 0, 12, 8};

// A cell is live when its live bit is set, whatever its mark and text pixels say: under the
// cell cursor a live cell reads 11. Whatever asks whether one cell is live asks this.
constexpr bool IsLiveNibble(unsigned nibble) {
    return (nibble & LiveBit) != 0;
}

extern std::uint16_t TripleSums[GridWords];
extern std::uint16_t WorkGrid[GridWords];
extern std::uint16_t SavedScreen[GridWords];

// The live cells of the even bank: the field's, while the screen holds the field alone (as it
// does while the field runs).
int LiveCellsOnScreen();

void SaveScreen();
// SavedScreen back into the even bank and WorkGrid, and the odd bank cleared. The menus call
// RestoreScreen (display/text.h), which homes the text cursor as well.
void RestoreSavedScreen();
void ClearGrid();

void OrCellBits(std::uint8_t x, std::uint8_t y, std::uint16_t bits);
void AndCellBits(std::uint8_t x, std::uint8_t y, std::uint16_t bits);
void SetCell(std::uint8_t x, std::uint8_t y);
void ClearCell(std::uint8_t x, std::uint8_t y);
std::uint16_t GetCell(std::int16_t x, std::int16_t y);

void StampArch(std::int16_t x, std::int16_t y);
void StampRPentomino(std::int16_t x, std::int16_t y);
