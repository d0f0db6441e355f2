#pragma once
// The cell cursor and the box, drawn in pixel value 3 into the pixels that carry no cell.

#include <cstdint>

void DrawCursor(std::uint8_t x, std::uint8_t y);
void EraseCursor(std::uint8_t x, std::uint8_t y);
void DrawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void EraseBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

int NextColumn(int x);
int PrevColumn(int x);
int NextRow(int y);
int PrevRow(int y);
