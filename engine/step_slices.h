#pragma once
// SumTable and RuleTable as 16-byte slices, looked up by byte shuffles in the vector paths, and
// the blocks that look them up. Taken from the tables as they now are (PrepareStepSlices); where
// a table does not split that way, the paths look it up whole.
//
// The blocks are templates over a path's `Ops` (step_blocks.h), instantiated in each vector
// path's own translation unit for its instruction set.

#include "engine/step_paths.h"

#include <cstdint>

// SumTable as three slices, one per group of index bits, for the vector paths' byte shuffles;
// SumSlicesUsable false, and the whole-table look-ups used instead, when the table does not split
// that way. Taken from the current tables by ChooseStepPath. The layout is drawn in
// step_slices.cpp.
constexpr int SumSliceCount = 3;
extern std::uint8_t SumSlices[SumSliceCount][16];
extern bool SumSlicesUsable;

// RuleTable as two 16-byte slices, one per index nibble, for the byte shuffles of the AVX2 and
// WebAssembly SIMD paths: RuleLowSlice[n] = RuleTable[n] AND 0Fh, RuleHighSlice[n] =
// RuleTable[16n] AND F0h. RuleSlicesUsable false, and those paths unusable, when the table's two
// nibbles do not depend on one index nibble each. Taken from the current tables by
// ChooseStepPath.
extern std::uint8_t RuleLowSlice[16];
extern std::uint8_t RuleHighSlice[16];
extern bool RuleSlicesUsable;

// Takes the slices from the tables as they now are and sets SumSlicesUsable and
// RuleSlicesUsable. Called by ChooseStepPath.
void PrepareStepSlices();

// SumTable looked up by three byte shuffles, one per slice (step_slices.cpp draws their layout).
// Each slice's index is formed in the low byte of a 16-bit lane with bits 3 and 7 clear, then
// copied into the high byte, where bit 3 is set: one shuffle gives the slice's low byte in the
// low byte of the lane and its high byte in the high one. `Ops::Shuffle` is the x86 byte shuffle:
// only bits 7 and 3-0 of an index byte count, so bits 6-4 may hold anything, and the high byte
// is overwritten by the copy. For clean words (live bits only):
//
//   slice A  (word k   >> 1) bit 2 = c1, (word k >> 10) bit 1 = c3, (word k - 1 >> 11) bit 0 = L
//   slice B  (word k   >> 5) bit 2 = c0, (word k >> 14) bit 1 = c2, (word k + 1 >> 15) bit 0 = n2
//   slice C  (word k+1 >> 9) bit 2 = n3, (word k+1 >> 2) bit 1 = n1, (word k + 1 >> 7) bit 0 = n0
//
// This is about half of a vector generation's time: on a current x86-64 with AVX2 the
// horizontal pass takes 0.46 us, the vertical 0.24 us.

// The byte shuffle that copies the low byte of each 16-bit lane into both of its bytes.
alignas(16) inline constexpr std::uint8_t LowByteCopies[16] = {0, 0, 2,  2,  4,  4,  6,  6,
                                                               8, 8, 10, 10, 12, 12, 14, 14};

template <class Ops> typename Ops::Vector OrAll(typename Ops::Vector v) {
    return v;
}

template <class Ops, class... More>
typename Ops::Vector OrAll(typename Ops::Vector v, typename Ops::Vector next, More... more) {
    return OrAll<Ops>(Ops::Or(v, next), more...);
}

template <class Ops> struct SliceSums {
    typename Ops::Vector a, b, c; // the slices, in every 128-bit lane
    typename Ops::Vector copies = Ops::BroadcastSlice(LowByteCopies);

    SliceSums()
        : a(Ops::BroadcastSlice(SumSlices[0])), b(Ops::BroadcastSlice(SumSlices[1])),
          c(Ops::BroadcastSlice(SumSlices[2])) {}

    // The word shifted right by each of kShifts, ORed. Where the path has an unsigned high
    // multiply, two or three shifts are one multiply by the sum of 2^(16 - shift): the moved
    // bits of a clean word never meet, so no carry joins them.
    template <int... kShifts> static typename Ops::Vector Moved(typename Ops::Vector word) {
        if constexpr (requires(typename Ops::Vector v) { Ops::MultiplyHigh(v, v); }) {
            constexpr auto multiplier = static_cast<std::uint16_t>(((0x10000u >> kShifts) + ...));
            return Ops::MultiplyHigh(word, Ops::Splat(multiplier));
        } else {
            return OrAll<Ops>(Ops::template ShiftRight<kShifts>(word)...);
        }
    }

    typename Ops::Vector BothBytes(typename Ops::Vector low) const {
        return Ops::Or(Ops::Shuffle(low, copies), Ops::Splat(0x0800));
    }

    void Block(typename Ops::Vector previous, typename Ops::Vector current,
               typename Ops::Vector incoming, std::uint16_t* out) const {
        const typename Ops::Vector index_a =
            BothBytes(Ops::Or(Moved<1, 10>(current), Ops::template ShiftRight<11>(previous)));
        const typename Ops::Vector index_b =
            BothBytes(Ops::Or(Moved<5, 14>(current), Ops::template ShiftRight<15>(incoming)));
        const typename Ops::Vector index_c = BothBytes(Moved<9, 2, 7>(incoming));
        Ops::Store(out, Ops::Add(Ops::Add(Ops::Shuffle(a, index_a), Ops::Shuffle(b, index_b)),
                                 Ops::Shuffle(c, index_c)));
    }
};

// RuleTable looked up by one byte shuffle per nibble (RuleSlicesUsable: each of the table's
// nibbles depends on one index nibble).
template <class Ops> struct SliceRule {
    typename Ops::Vector low = Ops::BroadcastSlice(RuleLowSlice);
    typename Ops::Vector high = Ops::BroadcastSlice(RuleHighSlice);

    typename Ops::Vector Next(typename Ops::Vector s) const {
        const typename Ops::Vector nibble = Ops::Splat(0x0F0F);
        return Ops::Or(Ops::Shuffle(low, Ops::And(s, nibble)),
                       Ops::Shuffle(high, Ops::And(Ops::template ShiftRight<4>(s), nibble)));
    }
};
