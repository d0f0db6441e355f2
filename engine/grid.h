#pragma once
// The Life field as it lives in display memory: 160 x 100 cells, one nibble each, on the
// even scan lines of the mode-4 screen; rows 100 to 199 address the odd scan lines, which
// carry only overlay marks.

#include <cstdint>

constexpr int GridColumns = 160;
constexpr int GridRows = 100;
constexpr int GridWords = 4000;   // words of the even bank, of WorkGrid and of SavedScreen
constexpr int OddBankWord = 4096; // first word of the odd bank
constexpr int EvenBankBytes = 8000;
constexpr int UsedBufferBytes = 16192; // both banks and the gap between them

extern std::uint16_t TripleSums[GridWords];
extern std::uint16_t WorkGrid[GridWords];
extern std::uint16_t SavedScreen[GridWords];

void SaveScreen();
void RestoreScreen();
void ClearGrid();

void OrCellBits(std::uint8_t x, std::uint8_t y, std::uint16_t bits);
void AndCellBits(std::uint8_t x, std::uint8_t y, std::uint16_t bits);
void SetCell(std::uint8_t x, std::uint8_t y);
void ClearCell(std::uint8_t x, std::uint8_t y);
std::uint16_t GetCell(std::int16_t x, std::int16_t y);

void StampArch(std::int16_t x, std::int16_t y);
void StampRPentomino(std::int16_t x, std::int16_t y);
