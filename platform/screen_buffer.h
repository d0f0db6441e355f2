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

extern std::uint8_t ScreenBuffer[ScreenBufferBytes];

inline std::uint16_t ReadScreenWord(std::size_t w) {
    std::uint16_t v;
    std::memcpy(&v, ScreenBuffer + 2 * w, sizeof v);
    return v;
}

inline void WriteScreenWord(std::size_t w, std::uint16_t v) {
    std::memcpy(ScreenBuffer + 2 * w, &v, sizeof v);
}
