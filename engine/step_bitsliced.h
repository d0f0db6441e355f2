#pragma once
// The bit-sliced step: one generation of a clean field, computed on one bit a cell instead of the
// tables, written once for every path. A path gives a `Planes` struct: a block type (`Vector`,
// `Planes::Lanes` 64-bit lanes) with bitwise operations and shifts within the lanes, the
// packing of `Planes::PackBytes` field bytes at a time and the unpacking of a block of
// `Planes::FieldBytes` (step_scalar.cpp,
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

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/step_paths.h"
#include "platform/screen/screen_buffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The tables are the builders' (Life's rule), so a clean field may take the bit-sliced step.
// Set by ChooseStepPath.
extern bool BitSlicedStepUsable;

// Two pairs of live planes, even and odd: a generation reads one pair and writes the other.
constexpr int PlanePairs = 2;
constexpr int BitPlaneCount = 2 * PlanePairs;

constexpr int BitPlaneBytes = EvenBankBytes / 8; // 1000: one bit a field byte
// Room before and after each plane for the widest block read at the farthest neighbour; always
// zero in the live planes.
constexpr int BitPlaneMargin = 128;
constexpr int BitPlaneStride = BitPlaneMargin + 1024 + BitPlaneMargin;
extern std::uint8_t BitPlanes[BitPlaneCount][BitPlaneStride];

constexpr int RowPlaneBytes = WordsPerRow * 2 / 8; // 10
constexpr int FirstWrittenByte = 2 * WordsPerRow;  // row 1
constexpr int EndWrittenByte = 2 * StepEndWord;    // the end of row 96
static_assert((EndWrittenByte - FirstWrittenByte) % 512 == 0,
              "every path computes and unpacks rows 1 to 96 in whole blocks");

// The field that the planes of pair KeptPlanesPair hold between two calls of
// BitSlicedGenerations (WorkGrid or the even bank), or nullptr. Set only there; ForgetKeptPlanes
// (generation.h) clears it.
extern const std::uint8_t* KeptPlanesField;
extern int KeptPlanesPair;

inline std::uint8_t* EvenPlane(int pair) {
    return BitPlanes[2 * pair] + BitPlaneMargin;
}

inline std::uint8_t* OddPlane(int pair) {
    return BitPlanes[2 * pair + 1] + BitPlaneMargin;
}

// Packs the field into pair 0; false, and the planes of no use, when a word is not clean. Word
// 0 counts as dead.
template <class P> bool PackLivePlanes(const std::uint8_t* field) {
    std::uint8_t* even = EvenPlane(0);
    std::uint8_t* odd = OddPlane(0);
    typename P::Dirt dirt = P::NoDirt();
    for (int b = 0; b < EvenBankBytes; b += P::PackBytes) {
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

// The two planes shifted by one cell against themselves, as the pairs need them: bit b of
// EvenAfter the even cell of b + 1, bit b of OddBefore the odd cell of b - 1.
template <class P> typename P::Vector EvenAfter(const std::uint8_t* even, int at) {
    return P::Or(P::template ShiftRight<1>(P::Load(even + at)),
                 P::template ShiftLeft<63>(P::Load(even + at + 8)));
}

template <class P> typename P::Vector OddBefore(const std::uint8_t* odd, int at) {
    return P::Or(P::template ShiftLeft<1>(P::Load(odd + at)),
                 P::template ShiftRight<63>(P::Load(odd + at - 8)));
}

// The sum of two cells' live bits: bit 0 (weight 1) and bit 1 (weight 2).
template <class P> struct Pair {
    typename P::Vector low, high;
    Pair(typename P::Vector a, typename P::Vector b) : low(P::Xor(a, b)), high(P::And(a, b)) {}
};

// The next live bits of one plane at plane byte `at`, from its own cells above and below
// (weight 1) and the other plane's pairs above, level and below. With the count as s0 + 2t, a
// cell lives when t = 1 and it was live or s0 is set (a count of 2 or 3).
template <class P>
typename P::Vector NextLive(typename P::Vector live, typename P::Vector above,
                            typename P::Vector below, const Pair<P>& pairs_above,
                            const Pair<P>& pairs_level, const Pair<P>& pairs_below) {
    const FullAdd<P> x(above, below, pairs_above.low);
    const FullAdd<P> y(pairs_level.low, pairs_below.low, x.sum);
    const FullAdd<P> p(x.carry, y.carry, pairs_above.high);
    const FullAdd<P> q(p.sum, pairs_level.high, pairs_below.high);
    const typename P::Vector one = P::AndNot(P::Or(q.carry, p.carry), q.sum);
    return P::And(one, P::Or(y.sum, live));
}

// The next live planes for the field bytes of rows 1 to 96, from pair `from` into pair `to`. Every
// block is read straight from pair `from`, so no load waits for a store of the same generation.
template <class P> void NextPass(int from, int to) {
    const std::uint8_t* even = EvenPlane(from);
    const std::uint8_t* odd = OddPlane(from);
    constexpr int kBlockBytes = 8 * P::Lanes;
    for (int at = FirstWrittenByte / 8; at < EndWrittenByte / 8; at += kBlockBytes) {
        const int up = at - RowPlaneBytes;
        const int down = at + RowPlaneBytes;
        const typename P::Vector e = P::Load(even + at);
        const typename P::Vector e_up = P::Load(even + up);
        const typename P::Vector e_down = P::Load(even + down);
        const typename P::Vector o = P::Load(odd + at);
        const typename P::Vector o_up = P::Load(odd + up);
        const typename P::Vector o_down = P::Load(odd + down);
        P::Store(EvenPlane(to) + at,
                 NextLive<P>(e, e_up, e_down, Pair<P>(o_up, OddBefore<P>(odd, up)),
                             Pair<P>(o, OddBefore<P>(odd, at)),
                             Pair<P>(o_down, OddBefore<P>(odd, down))));
        P::Store(OddPlane(to) + at,
                 NextLive<P>(o, o_up, o_down, Pair<P>(e_up, EvenAfter<P>(even, up)),
                             Pair<P>(e, EvenAfter<P>(even, at)),
                             Pair<P>(e_down, EvenAfter<P>(even, down))));
    }
}

// Bytes `from` to `to` - 1 of the block `cells` to `out`.
template <class P> void StoreBytes(std::uint8_t* out, typename P::Vector cells, int from, int to) {
    if (from == 0 && to == P::FieldBytes) {
        P::Store(out, cells);
        return;
    }
    std::uint8_t bytes[P::FieldBytes];
    P::Store(bytes, cells);
    std::memcpy(out + from, bytes + from, static_cast<std::size_t>(to - from));
}

// Pair `pair` into rows 1 to 96 of `state` and, with kMirror, of the screen: every block, which
// measures faster than comparing with the pair before and writing only the blocks that changed.
// The blocks lie on whole blocks of the (aligned) arrays, so that no store splits a cache line;
// where rows 1 to 96 begin and end inside a block, its first and last blocks store only their
// part.
template <class P, bool kMirror> void UnpackPlanes(std::uint8_t* state, int pair) {
    constexpr int kBytes = P::FieldBytes;
    const std::uint8_t* even = EvenPlane(pair);
    const std::uint8_t* odd = OddPlane(pair);
    const auto put = [&](int b, int from, int to) {
        const typename P::Vector cells = P::Unpack(even + b / 8, odd + b / 8);
        StoreBytes<P>(state + b, cells, from, to);
        if constexpr (kMirror) {
            StoreBytes<P>(ScreenBuffer + b, cells, from, to);
        }
    };
    constexpr int kFirst = FirstWrittenByte / kBytes * kBytes;
    constexpr int kLast = (EndWrittenByte - 1) / kBytes * kBytes;
    int b = kFirst;
    if constexpr (kFirst != FirstWrittenByte) {
        put(b, FirstWrittenByte - kFirst, kBytes);
        b += kBytes;
    }
    for (; b < kLast; b += kBytes) {
        put(b, 0, kBytes);
    }
    put(kLast, 0, EndWrittenByte - kLast);
}

// One generation of the field in `state` (WorkGrid or the even bank), rows 1 to 96 written back
// to it and, with kMirror, to the screen. False, and nothing written, when the tables are not the
// builders' or the field is not clean: the tables' step then runs instead.
template <class P, bool kMirror> bool BitSlicedGeneration(std::uint8_t* state) {
    if (!BitSlicedStepUsable || !PackLivePlanes<P>(state)) {
        return false;
    }
    NextPass<P>(0, 1);
    UnpackPlanes<P, kMirror>(state, 1);
    return true;
}

// `generations` generations of the field in `state`, as BitSlicedGeneration computes each, with
// nothing between them that reads or writes the field: packed once (not at all when the planes
// kept from the last call still hold `state`), unpacked once, and the planes kept. False, and
// nothing written, where BitSlicedGeneration would give way to the tables.
template <class P, bool kMirror> bool BitSlicedGenerations(std::uint8_t* state, int generations) {
    if (KeptPlanesField != state) {
        if (!BitSlicedStepUsable || !PackLivePlanes<P>(state)) {
            return false;
        }
        // Rows 0 and 97 to 99 are never written: every pair reads them as pair 0 holds them.
        constexpr int kFirst = FirstWrittenByte / 8;
        constexpr int kEnd = EndWrittenByte / 8;
        for (int plane = 2; plane < BitPlaneCount; ++plane) {
            std::uint8_t* to = BitPlanes[plane] + BitPlaneMargin;
            const std::uint8_t* from = BitPlanes[plane % 2] + BitPlaneMargin;
            std::memcpy(to, from, kFirst);
            std::memcpy(to + kEnd, from + kEnd, BitPlaneBytes - kEnd);
        }
        KeptPlanesField = state;
        KeptPlanesPair = 0;
    }
    for (int g = 0; g < generations; ++g) {
        const int next = 1 - KeptPlanesPair;
        NextPass<P>(KeptPlanesPair, next);
        KeptPlanesPair = next;
    }
    UnpackPlanes<P, kMirror>(state, KeptPlanesPair);
    return true;
}

// BitSlicedGenerations for the step variants: WorkGrid mirrored to the screen, or the even bank.
// The word-at-a-time variant has no bit-sliced step.
template <class P> bool BitSlicedRun(StepVariant variant, int generations) {
    switch (variant) {
    case StepVariant::Buffered:
        return BitSlicedGenerations<P, true>(reinterpret_cast<std::uint8_t*>(WorkGrid),
                                             generations);
    case StepVariant::Direct:
        return BitSlicedGenerations<P, false>(ScreenBuffer, generations);
    case StepVariant::WordAtATime:
        break;
    }
    return false;
}
