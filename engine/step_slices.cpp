#include "engine/step_slices.h"

#include "engine/generation.h"

#include <cstdint>

alignas(16) std::uint8_t SumSlices[SumSliceCount][16];
bool SumSlicesUsable = false;
alignas(16) std::uint8_t RuleLowSlice[16];
alignas(16) std::uint8_t RuleHighSlice[16];
bool RuleSlicesUsable = false;

namespace {

// SumTable is a sum of per-bit contributions, so it splits additively over groups of index bits:
// three groups of three bits, each a slice of 8 entries, looked up with the group's bits in
// index bits 2-0 (step_slices.h forms them). Bit 0 of I is never set in a formed index.
//
//   bit of I:  9   8   7   6   5   4   3   2   1   0
//   cell:      L   c0  c1  n0  n2  c2  c3  n1  n3  -
//   slice:     A   B   A   C   B   B   A   C   C   -
//
//   slice index bit:   2    1    0
//   slice A            c1   c3   L
//   slice B            c0   c2   n2
//   slice C            n3   n1   n0
//
// Slice bytes 0-7 hold the low byte of the group's part of the entry, bytes 8-15 its high byte.
// The parts are entries of the real table: A's is SumTable[bits of A], B's and C's
// SumTable[their bits] - SumTable[0], so that the three add up to the entry (16-bit additions).
// clang-format off
constexpr unsigned SliceBits[SumSliceCount][3] = {
    {LeftBit,      Cell3Bit,     Cell1Bit},
    {Incoming2Bit, Cell2Bit,     Cell0Bit},
    {Incoming0Bit, Incoming1Bit, Incoming3Bit},
};
// clang-format on

// The index bits of `group` for the slice index v.
unsigned SliceIndexBits(int group, unsigned v) {
    unsigned bits = 0;
    for (int b = 0; b < 3; ++b) {
        if ((v & (1u << b)) != 0) {
            bits |= SliceBits[group][b];
        }
    }
    return bits;
}

std::uint16_t SlicePart(int group, unsigned bits) {
    return static_cast<std::uint16_t>(SumTable[bits] - (group == 0 ? 0 : SumTable[0]));
}

// Takes the slices from SumTable; false when some entry is not the sum of its parts (bit 0, in
// no slice, counted as a part of its own so that every entry is checked).
bool PrepareSumSlices() {
    for (int group = 0; group < SumSliceCount; ++group) {
        for (unsigned v = 0; v < 8; ++v) {
            const std::uint16_t part = SlicePart(group, SliceIndexBits(group, v));
            SumSlices[group][v] = static_cast<std::uint8_t>(part & 0xFFu);
            SumSlices[group][8 + v] = static_cast<std::uint8_t>(part >> 8);
        }
    }
    const auto part_of = [](int group, unsigned i) {
        unsigned bits = 0;
        for (const unsigned bit : SliceBits[group]) {
            bits |= i & bit;
        }
        return SlicePart(group, bits);
    };
    const auto odd_part = static_cast<std::uint16_t>(SumTable[1] - SumTable[0]);
    for (unsigned i = 0; i < 1024; ++i) {
        unsigned sum = (i & 1u) != 0 ? odd_part : 0u;
        for (int group = 0; group < SumSliceCount; ++group) {
            sum += part_of(group, i);
        }
        if (SumTable[i] != static_cast<std::uint16_t>(sum)) {
            return false;
        }
    }
    return true;
}

bool PrepareRuleSlices() {
    for (unsigned n = 0; n < 16; ++n) {
        RuleLowSlice[n] = static_cast<std::uint8_t>(RuleTable[n] & 0x0Fu);
        RuleHighSlice[n] = static_cast<std::uint8_t>(RuleTable[16 * n] & 0xF0u);
    }
    for (unsigned b = 0; b < 256; ++b) {
        if (RuleTable[b] != (RuleHighSlice[b >> 4] | RuleLowSlice[b & 0x0Fu])) {
            return false;
        }
    }
    return true;
}

} // namespace

void PrepareStepSlices() {
    SumSlicesUsable = PrepareSumSlices();
    RuleSlicesUsable = PrepareRuleSlices();
}
