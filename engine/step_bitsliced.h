#pragma once
// The bit-sliced step: one generation of a clean field, computed on one bit a cell instead of the
// tables, written once for every path. A path gives a `Planes` struct: a block type (`Vector`,
// `Planes::Lanes` 64-bit lanes) with bitwise operations and shifts within the lanes, and the
// packing and unpacking of `Planes::FieldBytes` field bytes at a time (step_scalar.cpp,
// step_avx2.cpp, step_avx512.cpp, step_wasm.cpp).
//
// Field byte b (byte 2k or 2k + 1 of word k) holds strip cells 2b (live bit 7) and 2b + 1 (bit
// 3), strip cell n being 160y + x. The step keeps the two as bit planes, bit b of each the cell
// of byte b, so that bit b lies in plane byte b / 8 as the field byte lies in display memory:
//
//   plane   bit b holds        neighbours of that cell
//   even    cell 2b            even b - 80, b + 80; odd pairs (b - 1, b) at b - 80, b, b + 80
//   odd     cell 2b + 1        odd b - 80, b + 80; even pairs (b, b + 1) at b - 80, b, b + 80
//
// A row is 80 field bytes, so the rows above and below are the planes read 10 bytes earlier and
// later; the pairs run on across row ends, which is the strip's spiral. Field word 0 counts as
// dead and word 3999 is never read, as in the tables' step; rows 0 and 97 to 99 are read, never
// written.
//
// The result is the tables' for every clean field as long as the tables are those that the
// builders make (BitSlicedStepUsable). TripleSums is left alone: the step keeps its sums to
// itself, and nothing reads TripleSums after a step.
//
// Everything here is a template over the path's `Planes`: nothing is shared between translation
// units compiled for different instruction sets.

#include "engine/grid.h"
#include "engine/step_paths.h"
#include "platform/screen/screen_buffer.h"

#include <cstdint>

// The tables are the builders' (Life's rule), so a clean field may take the bit-sliced step.
// Set by ChooseStepPath.
extern bool BitSlicedStepUsable;

// Live bits of the current field, their pair sums (bit 0 and bit 1 of the count of two
// neighbouring cells), and the next field's live bits.
enum BitPlane {
    EvenLive,
    OddLive,
    EvenPairsLow,  // even b + even b + 1, bit 0 of the sum
    EvenPairsHigh, // and bit 1
    OddPairsLow,   // odd b - 1 + odd b, bit 0
    OddPairsHigh,  // and bit 1
    NextEvenLive,
    NextOddLive,
    BitPlaneCount
};

constexpr int BitPlaneBytes = EvenBankBytes / 8; // 1000: one bit a field byte
// Room before and after each plane for the widest block read at the farthest neighbour; always
// zero in the live planes, never read into a result elsewhere.
constexpr int BitPlaneMargin = 128;
constexpr int BitPlaneStride = BitPlaneMargin + 1024 + BitPlaneMargin;
extern std::uint8_t BitPlanes[BitPlaneCount][BitPlaneStride];

constexpr int RowPlaneBytes = WordsPerRow * 2 / 8;       // 10
constexpr int FirstWrittenByte = 2 * WordsPerRow;        // row 1
constexpr int EndWrittenByte = 2 * StepEndWord;          // the end of row 96
constexpr int FirstPlaneWord = FirstWrittenByte / 8 / 8; // 1: the 64-bit plane words written
constexpr int EndPlaneWord = EndWrittenByte / 8 / 8 + 1; // 122
static_assert(EndWrittenByte % 64 == FirstWrittenByte % 64 && FirstWrittenByte % 16 == 0,
              "every path unpacks rows 1 to 96 in whole blocks");

template <class P> std::uint8_t* PlaneBytes(BitPlane plane) {
    return BitPlanes[plane] + BitPlaneMargin;
}

// Packs the field into the live planes; false, and the planes of no use, when a word is not
// clean. Word 0 counts as dead.
template <class P> bool PackLivePlanes(const std::uint8_t* field) {
    std::uint8_t* even = PlaneBytes<P>(EvenLive);
    std::uint8_t* odd = PlaneBytes<P>(OddLive);
    typename P::Dirt dirt = P::NoDirt();
    for (int b = 0; b < EvenBankBytes; b += P::FieldBytes) {
        dirt = P::Pack(field + b, even + b / 8, odd + b / 8, dirt);
    }
    even[0] &= 0xFCu;
    odd[0] &= 0xFCu;
    return P::Clean(dirt);
}

// (a + b + c) as sum bit and carry bit.
template <class P> struct FullAdd {
    typename P::Vector sum, carry;
    FullAdd(typename P::Vector a, typename P::Vector b, typename P::Vector c) {
        const typename P::Vector ab = P::Xor(a, b);
        sum = P::Xor(ab, c);
        carry = P::Or(P::And(a, b), P::And(ab, c));
    }
};

// The pair planes, every word that a written bit's neighbours reach.
template <class P> void PairPass() {
    const std::uint8_t* even = PlaneBytes<P>(EvenLive);
    const std::uint8_t* odd = PlaneBytes<P>(OddLive);
    for (int w = 0; w < BitPlaneBytes / 8; w += P::Lanes) {
        const int at = 8 * w;
        const typename P::Vector e = P::Load(even + at);
        const typename P::Vector next_e =
            P::Or(P::template ShiftRight<1>(e), P::template ShiftLeft<63>(P::Load(even + at + 8)));
        const typename P::Vector o = P::Load(odd + at);
        const typename P::Vector previous_o =
            P::Or(P::template ShiftLeft<1>(o), P::template ShiftRight<63>(P::Load(odd + at - 8)));
        P::Store(PlaneBytes<P>(EvenPairsLow) + at, P::Xor(e, next_e));
        P::Store(PlaneBytes<P>(EvenPairsHigh) + at, P::And(e, next_e));
        P::Store(PlaneBytes<P>(OddPairsLow) + at, P::Xor(o, previous_o));
        P::Store(PlaneBytes<P>(OddPairsHigh) + at, P::And(o, previous_o));
    }
}

// The next live bits of one plane at byte `at`: its own cells above and below (weight 1) and the
// other plane's pairs above, level and below (low bits weight 1, high bits weight 2). With the
// count as s0 + 2t, a cell lives when t = 1 and it was live or s0 is set (a count of 2 or 3).
template <class P>
typename P::Vector NextLive(const std::uint8_t* live, const std::uint8_t* pairs_low,
                            const std::uint8_t* pairs_high, int at) {
    const FullAdd<P> x(P::Load(live + at - RowPlaneBytes), P::Load(live + at + RowPlaneBytes),
                       P::Load(pairs_low + at - RowPlaneBytes));
    const FullAdd<P> y(P::Load(pairs_low + at), P::Load(pairs_low + at + RowPlaneBytes), x.sum);
    const FullAdd<P> p(x.carry, y.carry, P::Load(pairs_high + at - RowPlaneBytes));
    const FullAdd<P> q(p.sum, P::Load(pairs_high + at), P::Load(pairs_high + at + RowPlaneBytes));
    const typename P::Vector one = P::AndNot(P::Or(q.carry, p.carry), q.sum);
    return P::And(one, P::Or(y.sum, P::Load(live + at)));
}

template <class P> void NextPass() {
    for (int w = FirstPlaneWord; w < EndPlaneWord; w += P::Lanes) {
        const int at = 8 * w;
        P::Store(PlaneBytes<P>(NextEvenLive) + at,
                 NextLive<P>(PlaneBytes<P>(EvenLive), PlaneBytes<P>(OddPairsLow),
                             PlaneBytes<P>(OddPairsHigh), at));
        P::Store(PlaneBytes<P>(NextOddLive) + at,
                 NextLive<P>(PlaneBytes<P>(OddLive), PlaneBytes<P>(EvenPairsLow),
                             PlaneBytes<P>(EvenPairsHigh), at));
    }
}

// One generation of the field in `state` (WorkGrid or the even bank), rows 1 to 96 written back
// to it and, with kMirror, to the screen. False, and nothing written, when the tables are not the
// builders' or the field is not clean: the tables' step then runs instead.
template <class P, bool kMirror> bool BitSlicedGeneration(std::uint8_t* state) {
    if (!BitSlicedStepUsable || !PackLivePlanes<P>(state)) {
        return false;
    }
    PairPass<P>();
    NextPass<P>();
    const std::uint8_t* even = PlaneBytes<P>(NextEvenLive);
    const std::uint8_t* odd = PlaneBytes<P>(NextOddLive);
    for (int b = FirstWrittenByte; b < EndWrittenByte; b += P::FieldBytes) {
        P::template Unpack<kMirror>(even + b / 8, odd + b / 8, state + b, ScreenBuffer + b);
    }
    return true;
}
