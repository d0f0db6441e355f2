#pragma once
// The bound that the step's paths are measured against: a plain bit-sliced generation of the
// same topology, one bit a cell and nothing but the step. Strip cell n = 160y + x is bit n of the
// strip (bit n % 8 of byte n / 8), so its eight neighbours are n - 161 to n - 159, n - 1, n + 1
// and n + 159 to n + 161, across row ends; rows 1 to 96 are computed, rows 0 and 97 to 99 stay as
// they are, and cells 0 to 3 count as dead. Each path gives `Ops`: `Vector` of `Lanes` 64-bit
// lanes and their bitwise operations and shifts.

#include "tests/support/reference_life.h"

#include <cstdint>

namespace bound {

constexpr int RowBytes = reference::Columns / 8; // 20
constexpr int FirstByte = RowBytes;              // row 1
constexpr int EndByte = 97 * RowBytes;           // the end of row 96
constexpr int Margin = 128;

// A strip with room around it for the widest block at the farthest neighbour.
struct Strip {
    alignas(64) std::uint8_t storage[Margin + 2048 + Margin];
    std::uint8_t* Bits() { return storage + Margin; }
};

void Load(const reference::Field& field, Strip& strip);

// One generation from `from` into `to`, which must hold the same border rows.
using Generation = void (*)(const std::uint8_t* from, std::uint8_t* to);
void GenerationScalar(const std::uint8_t* from, std::uint8_t* to);
void GenerationAvx2(const std::uint8_t* from, std::uint8_t* to);
void GenerationAvx512(const std::uint8_t* from, std::uint8_t* to);

// The builds of the bound, the widest last, and whether the processor has each.
struct Build {
    const char* name;
    bool (*available)();
    Generation generation;
};
extern const Build Builds[];
extern const int BuildCount;

// The three cells around each cell of a row of the strip: bit 0 and bit 1 of their count.
template <class Ops> struct Triple {
    typename Ops::Vector low, high;
    Triple(const std::uint8_t* strip, int at) {
        const typename Ops::Vector x = Ops::Load(strip + at);
        const typename Ops::Vector left = Ops::Or(
            Ops::template ShiftLeft<1>(x), Ops::template ShiftRight<63>(Ops::Load(strip + at - 8)));
        const typename Ops::Vector right = Ops::Or(
            Ops::template ShiftRight<1>(x), Ops::template ShiftLeft<63>(Ops::Load(strip + at + 8)));
        const typename Ops::Vector lx = Ops::Xor(left, x);
        low = Ops::Xor(lx, right);
        high = Ops::Or(Ops::And(left, x), Ops::And(lx, right));
    }
};

// The count of the 3 x 3 block, cell included, as a0 + 2 c0 + 4 (c1 + b1): a cell lives with a
// count of 3, or of 4 when it was live.
template <class Ops> void GenerationOf(const std::uint8_t* from, std::uint8_t* to) {
    for (int at = FirstByte; at < EndByte; at += 8 * Ops::Lanes) {
        const Triple<Ops> up(from, at - RowBytes);
        const Triple<Ops> level(from, at);
        const Triple<Ops> down(from, at + RowBytes);
        const typename Ops::Vector ul = Ops::Xor(up.low, level.low);
        const typename Ops::Vector a0 = Ops::Xor(ul, down.low);
        const typename Ops::Vector a1 =
            Ops::Or(Ops::And(up.low, level.low), Ops::And(ul, down.low));
        const typename Ops::Vector uh = Ops::Xor(up.high, level.high);
        const typename Ops::Vector b0 = Ops::Xor(uh, down.high);
        const typename Ops::Vector b1 =
            Ops::Or(Ops::And(up.high, level.high), Ops::And(uh, down.high));
        const typename Ops::Vector c0 = Ops::Xor(b0, a1);
        const typename Ops::Vector c1 = Ops::And(b0, a1);
        const typename Ops::Vector three = Ops::AndNot(Ops::Or(c1, b1), Ops::And(a0, c0));
        const typename Ops::Vector four =
            Ops::AndNot(Ops::Or(a0, c0), Ops::And(Ops::Xor(c1, b1), Ops::Load(from + at)));
        Ops::Store(to + at, Ops::Or(three, four));
    }
}

} // namespace bound
