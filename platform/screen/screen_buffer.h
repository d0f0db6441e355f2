#pragma once
// The emulated adapter's 16 KB display memory (segment B800h on the PC).
//
// The program addresses it as 16-bit little-endian words; the accessors below go through
// memcpy so that no word is read through a pointer of another type.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "display memory words are read and written in host byte order");

constexpr std::size_t ScreenBufferBytes = 16384;

// In graphics mode 4 each scan line is 80 bytes of four 2-bit pixels, the leftmost pixel in
// bits 7-6, and the adapter interleaves the 200 lines in two banks of 100:
//
//   bytes      0 to  7999   even bank: scan line 2r at byte 80r
//   bytes   8000 to  8191   not displayed
//   bytes   8192 to 16191   odd bank: scan line 2r + 1 at byte 8192 + 80r
//   bytes  16192 to 16383   not displayed
//
// In text mode the same memory holds 80 x 25 character and attribute pairs from byte 0.
constexpr std::size_t ScanLineBytes = 80;
constexpr std::size_t BankBytes = 8000;                            // 100 scan lines
constexpr std::size_t OddBankOffset = 8192;                        // first byte of the odd bank
constexpr std::size_t UsedBufferBytes = OddBankOffset + BankBytes; // both banks and the gap

// The first byte of a mode-4 scan line, 0 to 199.
constexpr std::size_t ScanLineAddress(std::size_t scan_line) {
    return (scan_line & 1) * OddBankOffset + (scan_line >> 1) * ScanLineBytes;
}

extern std::uint8_t ScreenBuffer[ScreenBufferBytes];

inline std::uint16_t ReadScreenWord(std::size_t w) {
    std::uint16_t v;
    std::memcpy(&v, ScreenBuffer + 2 * w, sizeof v);
    return v;
}

inline void WriteScreenWord(std::size_t w, std::uint16_t v) {
    std::memcpy(ScreenBuffer + 2 * w, &v, sizeof v);
}
