#pragma once
// The horizontal and vertical passes as loops over blocks of words, written once for every path.
// A path gives an `Ops` struct: a block type (`Vector`, `Ops::Words` words in 16-bit lanes) and
// its operations. The scalar path's block is a 64-bit integer of four words (step_scalar.cpp), the
// vector paths' an AVX2, AVX-512 or WebAssembly SIMD register (step_avx2.cpp, step_avx512.cpp,
// step_wasm.cpp), each translation unit compiling these templates for its own instruction set.
// The byte-shuffle look-ups of the vector paths are in step_slices.h.
//
// Everything here is a template: instantiated for one translation unit's `Ops`, nothing is shared
// between units compiled for different instruction sets.

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/step_bitsliced.h"
#include "engine/step_paths.h"
#include "engine/step_slices.h"
#include "platform/screen/screen_buffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// For a clean field the carry of the chain only moves live bits along: the index of TripleSums[k]
// is a fixed function of words k - 1, k and k + 1, so a whole block of indices is formed at once.
// Where the live bits of a clean word (cell 0 bit 7, cell 1 bit 3, cell 2 bit 15, cell 3 bit 11)
// land in I:
//
//   word     cell 0        cell 1        cell 2         cell 3
//   k - 1    -             -             -              bit 9 (>> 2)
//   k        bit 8 (<< 1)  bit 7 (<< 4)  bit 4 (>> 11)  bit 3 (>> 8)
//   k + 1    bit 6 (>> 1)  bit 2 (>> 1)  bit 5 (>> 10)  bit 1 (>> 10)
//
// Every other bit is masked off, so I is even and at most 1022 whatever the words hold, and each
// mask keeps only bits that come from the same lane.
template <class Ops> typename Ops::Vector MaskedBits(typename Ops::Vector moved, unsigned mask) {
    return Ops::And(moved, Ops::Splat(static_cast<std::uint16_t>(mask)));
}

template <class Ops>
typename Ops::Vector FormIndex(typename Ops::Vector previous, typename Ops::Vector current,
                               typename Ops::Vector incoming) {
    typename Ops::Vector i = MaskedBits<Ops>(Ops::template ShiftRight<2>(previous), LeftBit);
    i = Ops::Or(i, MaskedBits<Ops>(Ops::template ShiftLeft<1>(current), Cell0Bit));
    i = Ops::Or(i, MaskedBits<Ops>(Ops::template ShiftLeft<4>(current), Cell1Bit));
    i = Ops::Or(i, MaskedBits<Ops>(Ops::template ShiftRight<11>(current), Cell2Bit));
    i = Ops::Or(i, MaskedBits<Ops>(Ops::template ShiftRight<8>(current), Cell3Bit));
    i = Ops::Or(
        i, MaskedBits<Ops>(Ops::template ShiftRight<1>(incoming), Incoming0Bit | Incoming1Bit));
    return Ops::Or(
        i, MaskedBits<Ops>(Ops::template ShiftRight<10>(incoming), Incoming2Bit | Incoming3Bit));
}

// One block of the formed pass: `previous` is the word before the block's first word.
template <class Ops, class Sums>
void FormedBlock(const Sums& sums, const std::uint8_t* previous, std::uint16_t* out,
                 typename Ops::Vector& dirt) {
    const typename Ops::Vector incoming = Ops::Load(previous + 4);
    dirt = Ops::Or(dirt, incoming);
    sums.Block(Ops::Load(previous), Ops::Load(previous + 2), incoming, out);
}

// Writes TripleSums[0] to TripleSums[last_word - 1] from source words 1 to last_word, as the
// chain does for a clean field; word 0 counts as dead. `sums.Block(previous, current, incoming,
// out)` writes one block's sums. False when a word read was not clean: the sums written are then
// not the chain's.
template <class Ops, class Sums>
bool FormedHorizontalPass(const Sums& sums, const std::uint8_t* source, int last_word) {
    constexpr int kWords = Ops::Words;
    typename Ops::Vector dirt = Ops::Splat(0);
    // The first block would read word -1, which does not exist, and word 0, which counts as
    // dead: it reads zeros for both from a copy.
    std::uint8_t head[std::size_t{2} * (kWords + 2)] = {};
    std::memcpy(head + 4, source + 2, sizeof head - 4);
    FormedBlock<Ops>(sums, head, TripleSums, dirt);
    for (int k = kWords; k < last_word - kWords; k += kWords) {
        FormedBlock<Ops>(sums, source + 2 * (k - 1), TripleSums + k, dirt);
    }
    // The last block ends at last_word - 1; it may overlap the one before and writes the same
    // sums there again.
    FormedBlock<Ops>(sums, source + 2 * (last_word - kWords - 1), TripleSums + last_word - kWords,
                     dirt);
    return Ops::Clean(dirt);
}

// The horizontal pass of one variant: formed where the field is clean, else the chain.
template <class Ops, class Sums>
void HorizontalPassOf(const Sums& sums, const std::uint8_t* source, int last_word,
                      void (*chain)(const std::uint8_t*)) {
    if (!FormedHorizontalPass<Ops>(sums, source, last_word)) {
        chain(source);
    }
}

// The new cells of the block at word w of `state`: three TripleSums rows added and the old state
// XORed in, in 16-bit lanes (no nibble count exceeds 9, so no carry crosses a nibble), then
// `rule.Next` looks RuleTable up on every byte.
template <class Ops, class Rule>
typename Ops::Vector NextCells(const Rule& rule, const std::uint8_t* state, int w) {
    const std::uint16_t* sums = TripleSums + w;
    const typename Ops::Vector s = Ops::Add(
        Ops::Add(Ops::Load(sums - WordsPerRow), Ops::Load(sums)), Ops::Load(sums + WordsPerRow));
    return rule.Next(Ops::Xor(s, Ops::Load(state + 2 * w)));
}

// `cells`, the block at word w, to `out` and, with kMirror, to the screen.
template <class Ops, bool kMirror>
void PutCells(typename Ops::Vector cells, int w, std::uint8_t* out) {
    Ops::Store(out, cells);
    if constexpr (kMirror) {
        Ops::Store(ScreenBuffer + 2 * w, cells);
    }
}

// Vertical pass over words 40 to end_word - 1 of `state`, which holds the old cells and receives
// the new ones.
template <class Ops, bool kMirror, class Rule>
void VerticalPassOf(const Rule& rule, std::uint8_t* state, int end_word) {
    // Blocks are updated in place. The inner blocks start at a multiple of the block size, where
    // they lie on whole cache lines of the (aligned) arrays; the first and the last block may
    // overlap them, so their cells are worked out from the old state first and go into `state`
    // last. (Their screen copies in the buffered step go at once: that step never reads the
    // screen.)
    constexpr int kWords = Ops::Words;
    constexpr int kFirstWord = WordsPerRow;
    constexpr int kInnerWord = (kFirstWord + kWords - 1) / kWords * kWords;
    const int last_word = end_word - kWords;
    std::uint8_t first[std::size_t{2} * kWords];
    std::uint8_t last[std::size_t{2} * kWords];
    PutCells<Ops, kMirror>(NextCells<Ops>(rule, state, kFirstWord), kFirstWord, first);
    PutCells<Ops, kMirror>(NextCells<Ops>(rule, state, last_word), last_word, last);
    for (int w = kInnerWord; w < last_word; w += kWords) {
        PutCells<Ops, kMirror>(NextCells<Ops>(rule, state, w), w, state + 2 * w);
    }
    std::memcpy(state + 2 * kFirstWord, first, sizeof first);
    std::memcpy(state + 2 * last_word, last, sizeof last);
}

// The four entry points of a vector path. `EntrySums` looks SumTable up entry by entry, where it
// does not split into slices; `Rule` is the path's RuleTable look-up; `Planes` are the path's
// blocks for the bit-sliced step, which the step variants take wherever the field is clean.
template <class Ops, class EntrySums, class Rule, class Planes> struct VectorKernels {
    static void HorizontalPass(const std::uint8_t* source, int last_word,
                               void (*chain)(const std::uint8_t*)) {
        if (SumSlicesUsable) {
            HorizontalPassOf<Ops>(SliceSums<Ops>{}, source, last_word, chain);
        } else {
            HorizontalPassOf<Ops>(EntrySums{}, source, last_word, chain);
        }
    }

    static std::uint8_t* WorkGridBytes() { return reinterpret_cast<std::uint8_t*>(WorkGrid); }

    static void StepBuffered() {
        if (BitSlicedGeneration<Planes, true>(WorkGridBytes())) {
            return;
        }
        HorizontalPass(WorkGridBytes(), StepLastSourceWord, ChainHorizontalPassOfStep);
        VerticalPassOf<Ops, true>(Rule{}, WorkGridBytes(), StepEndWord);
    }

    static void StepDirect() {
        if (BitSlicedGeneration<Planes, false>(ScreenBuffer)) {
            return;
        }
        HorizontalPass(ScreenBuffer, StepLastSourceWord, ChainHorizontalPassOfStep);
        VerticalPassOf<Ops, false>(Rule{}, ScreenBuffer, StepEndWord);
    }

    static void WordHorizontalPass() {
        HorizontalPass(ScreenBuffer, WordLastSourceWord, ChainHorizontalPassOfWord);
        TripleSums[GridWords - 1] = 0;
    }

    static void WordVerticalPass() {
        VerticalPassOf<Ops, false>(Rule{}, ScreenBuffer, WordEndWord);
    }

    static constexpr StepKernels Kernels = {StepBuffered, StepDirect, WordHorizontalPass,
                                            WordVerticalPass, BitSlicedRun<Planes>};
};
