// The generation step in AVX2 and in AVX-512 (F, BW, VBMI). Only these functions are compiled
// for those instruction sets, through target attributes, so the program still runs on any x86-64;
// step_paths.cpp picks one at run time.
//
// The two paths are the same code in different widths: a block is one vector of 16 (AVX2) or
// 32 (AVX-512) words, one word per 16-bit lane; the loops around the blocks are shared.

#if defined(__x86_64__)

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/step_paths.h"
#include "platform/screen_buffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// GCC 12 warns about the deliberately undefined start values inside its own AVX-512 intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#define VIVARIX_AVX2 gnu::target("avx2")
#define VIVARIX_AVX512 gnu::target("avx512f,avx512bw,avx512vbmi")

namespace {

constexpr int Avx2Words = 16;
constexpr int Avx512Words = 32;

template <int kWords> constexpr std::size_t BlockBytes = 2 * kWords;

// RuleTable as two 16-byte slices, one per index nibble (PrepareAvx2RuleSlices).
alignas(16) std::uint8_t RuleLowSlice[16];  // [n] = RuleTable[n] AND 0Fh
alignas(16) std::uint8_t RuleHighSlice[16]; // [n] = RuleTable[16n] AND F0h

std::uint8_t* WorkGridBytes() {
    return reinterpret_cast<std::uint8_t*>(WorkGrid);
}

// ---- Horizontal pass ----
//
// The scalar pass threads the index I through CarryTable word by word, but for a clean field
// the carry only moves live bits along: the index of TripleSums[k] is a fixed function of words
// k - 1, k and k + 1, so a whole block of indices is formed at once. Where the live bits of a
// clean word (cell 0 bit 7, cell 1 bit 3, cell 2 bit 15, cell 3 bit 11) land in I:
//
//   word     cell 0        cell 1        cell 2         cell 3
//   k - 1    -             -             -              bit 9 (>> 2)
//   k        bit 8 (<< 1)  bit 7 (<< 4)  bit 4 (>> 11)  bit 3 (>> 8)
//   k + 1    bit 6 (>> 1)  bit 2 (>> 1)  bit 5 (>> 10)  bit 1 (>> 10)
//
// Every other bit of the words is masked off, so I is even and at most 1022 whatever the field
// holds; SumTable[I] is then gathered from the table itself. The gathers are most of a vector
// generation's time (with AVX2, the horizontal pass is about nine tenths of it).

[[VIVARIX_AVX2]] inline __m256i LoadAvx2(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

[[VIVARIX_AVX2]] inline void StoreAvx2(void* p, __m256i v) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

[[VIVARIX_AVX512]] inline __m512i LoadAvx512(const void* p) {
    return _mm512_loadu_si512(p);
}

[[VIVARIX_AVX2]] inline __m256i BitsAvx2(__m256i i, __m256i moved, short mask) {
    return _mm256_or_si256(i, _mm256_and_si256(moved, _mm256_set1_epi16(mask)));
}

[[VIVARIX_AVX512]] inline __m512i BitsAvx512(__m512i i, __m512i moved, short mask) {
    return _mm512_or_si512(i, _mm512_and_si512(moved, _mm512_set1_epi16(mask)));
}

[[VIVARIX_AVX2]] inline __m256i IndexAvx2(__m256i previous, __m256i current, __m256i incoming) {
    __m256i i = _mm256_and_si256(_mm256_srli_epi16(previous, 2), _mm256_set1_epi16(0x200));
    i = BitsAvx2(i, _mm256_slli_epi16(current, 1), 0x100);
    i = BitsAvx2(i, _mm256_slli_epi16(current, 4), 0x080);
    i = BitsAvx2(i, _mm256_srli_epi16(current, 11), 0x010);
    i = BitsAvx2(i, _mm256_srli_epi16(current, 8), 0x008);
    i = BitsAvx2(i, _mm256_srli_epi16(incoming, 1), 0x044);
    return BitsAvx2(i, _mm256_srli_epi16(incoming, 10), 0x022);
}

[[VIVARIX_AVX512]] inline __m512i IndexAvx512(__m512i previous, __m512i current, __m512i incoming) {
    __m512i i = _mm512_and_si512(_mm512_srli_epi16(previous, 2), _mm512_set1_epi16(0x200));
    i = BitsAvx512(i, _mm512_slli_epi16(current, 1), 0x100);
    i = BitsAvx512(i, _mm512_slli_epi16(current, 4), 0x080);
    i = BitsAvx512(i, _mm512_srli_epi16(current, 11), 0x010);
    i = BitsAvx512(i, _mm512_srli_epi16(current, 8), 0x008);
    i = BitsAvx512(i, _mm512_srli_epi16(incoming, 1), 0x044);
    return BitsAvx512(i, _mm512_srli_epi16(incoming, 10), 0x022);
}

// A gather reads SumTable[I] and SumTable[I + 1] as one 32-bit value: I is even, so both are
// inside the table, and the low half is SumTable[I]. (At -O0 GCC's gathers are macros whose
// all-ones mask converts to a signed type.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"

// SumTable[I] for eight indices, in the low halves of 32-bit lanes, the high halves cleared.
[[VIVARIX_AVX2]] inline __m256i GatherSumsAvx2(__m128i index) {
    const __m256i entries = _mm256_i32gather_epi32(reinterpret_cast<const int*>(SumTable),
                                                   _mm256_cvtepu16_epi32(index), 2);
    return _mm256_and_si256(entries, _mm256_set1_epi32(0xFFFF));
}

// SumTable[I] for sixteen indices, in the low halves of 32-bit lanes.
[[VIVARIX_AVX512]] inline __m512i GatherSumsAvx512(__m256i index) {
    return _mm512_i32gather_epi32(_mm512_cvtepu16_epi32(index), SumTable, 2);
}

#pragma GCC diagnostic pop

// TripleSums of the block of words that starts after `previous` (word k - 1): sums[0] is
// TripleSums[k]. Reads words k - 1 to k + 16.
[[VIVARIX_AVX2]] inline void SumsAvx2(const std::uint8_t* previous, std::uint16_t* sums) {
    const __m256i index =
        IndexAvx2(LoadAvx2(previous), LoadAvx2(previous + 2), LoadAvx2(previous + 4));
    const __m256i first = GatherSumsAvx2(_mm256_castsi256_si128(index));
    const __m256i second = GatherSumsAvx2(_mm256_extracti128_si256(index, 1));
    // vpackusdw packs within 128-bit halves (first 0-3, second 0-3, first 4-7, second 4-7).
    StoreAvx2(sums, _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0xD8));
}

// As SumsAvx2, 32 words: reads words k - 1 to k + 32.
[[VIVARIX_AVX512]] inline void SumsAvx512(const std::uint8_t* previous, std::uint16_t* sums) {
    const __m512i index =
        IndexAvx512(LoadAvx512(previous), LoadAvx512(previous + 2), LoadAvx512(previous + 4));
    const __m512i first = GatherSumsAvx512(_mm512_castsi512_si256(index));
    const __m512i second = GatherSumsAvx512(_mm512_extracti64x4_epi64(index, 1));
    // vpmovdw keeps the low half of each 32-bit lane.
    StoreAvx2(sums, _mm512_cvtepi32_epi16(first));
    StoreAvx2(sums + 16, _mm512_cvtepi32_epi16(second));
}

// Writes TripleSums[0] to TripleSums[last_word - 1] from source words 1 to last_word, as the
// scalar pass does; word 0 counts as dead.
template <int kWords, void (*kSums)(const std::uint8_t*, std::uint16_t*)>
inline void HorizontalPassOf(const std::uint8_t* source, int last_word) {
    // The first block would read word -1, which does not exist, and word 0, which counts as
    // dead: it reads zeros for both from a copy.
    std::uint8_t head[BlockBytes<kWords + 2>] = {};
    std::memcpy(head + 4, source + 2, BlockBytes<kWords>);
    kSums(head, TripleSums);
    for (int k = kWords; k < last_word - kWords; k += kWords) {
        kSums(source + 2 * (k - 1), TripleSums + k);
    }
    // The last block ends at last_word - 1; it may overlap the one before and writes the same
    // sums there again.
    kSums(source + 2 * (last_word - kWords - 1), TripleSums + last_word - kWords);
}

// ---- Vertical pass ----
//
// Three TripleSums rows added and the old state XORed in, in 16-bit lanes (no nibble count
// exceeds 9, so no carry crosses a nibble), then RuleTable on every byte.

// A block's new cells go to `out` and, with kMirror, to the screen as well.
//
// AVX2: RuleTable's two nibbles each depend on one index nibble (checked when the slices are
// taken), so one vpshufb per nibble looks the byte up.
template <bool kMirror>
[[VIVARIX_AVX2]] inline void CellsAvx2(const std::uint8_t* state, int w, std::uint8_t* out) {
    const std::uint16_t* sums = TripleSums + w;
    __m256i s = _mm256_add_epi16(_mm256_add_epi16(LoadAvx2(sums - WordsPerRow), LoadAvx2(sums)),
                                 LoadAvx2(sums + WordsPerRow));
    s = _mm256_xor_si256(s, LoadAvx2(state + 2 * w));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i low = _mm256_shuffle_epi8(
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(RuleLowSlice))),
        _mm256_and_si256(s, nibble));
    const __m256i high = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_load_si128(
                                                 reinterpret_cast<const __m128i*>(RuleHighSlice))),
                                             _mm256_and_si256(_mm256_srli_epi16(s, 4), nibble));
    const __m256i cells = _mm256_or_si256(low, high);
    StoreAvx2(out, cells);
    if constexpr (kMirror) {
        StoreAvx2(ScreenBuffer + 2 * w, cells);
    }
}

// AVX-512: the whole 256-byte RuleTable in four registers. vpermi2b looks up 128 entries by
// index bits 6-0; bit 7 picks the half.
template <bool kMirror>
[[VIVARIX_AVX512]] inline void CellsAvx512(const std::uint8_t* state, int w, std::uint8_t* out) {
    const std::uint16_t* sums = TripleSums + w;
    __m512i s = _mm512_add_epi16(_mm512_add_epi16(LoadAvx512(sums - WordsPerRow), LoadAvx512(sums)),
                                 LoadAvx512(sums + WordsPerRow));
    s = _mm512_xor_si512(s, LoadAvx512(state + 2 * w));
    const __m512i lower =
        _mm512_permutex2var_epi8(LoadAvx512(RuleTable), s, LoadAvx512(RuleTable + 64));
    const __m512i upper =
        _mm512_permutex2var_epi8(LoadAvx512(RuleTable + 128), s, LoadAvx512(RuleTable + 192));
    const __m512i cells = _mm512_mask_blend_epi8(_mm512_movepi8_mask(s), lower, upper);
    _mm512_storeu_si512(out, cells);
    if constexpr (kMirror) {
        _mm512_storeu_si512(ScreenBuffer + 2 * w, cells);
    }
}

// Words 40 to end_word - 1 of `state`, from TripleSums and their old cells.
template <int kWords, void (*kCells)(const std::uint8_t*, int, std::uint8_t*)>
inline void VerticalPassOf(std::uint8_t* state, int end_word) {
    // Blocks are updated in place, and the last one may overlap the one before: its cells are
    // worked out from the old state first and go into `state` last. (Its screen copy in the
    // buffered step goes at once: that step never reads the screen.)
    const int last_word = end_word - kWords;
    std::uint8_t last[BlockBytes<kWords>];
    kCells(state, last_word, last);
    for (int w = WordsPerRow; w < last_word; w += kWords) {
        kCells(state, w, state + 2 * w);
    }
    std::memcpy(state + 2 * last_word, last, sizeof last);
}

// ---- Entry points ----
// flatten: the shared loops and the block functions are inlined into these, the only functions
// compiled for the wider instruction sets as a whole.

[[VIVARIX_AVX2, gnu::flatten]] void StepBufferedAvx2() {
    HorizontalPassOf<Avx2Words, SumsAvx2>(WorkGridBytes(), StepLastSourceWord);
    VerticalPassOf<Avx2Words, CellsAvx2<true>>(WorkGridBytes(), StepEndWord);
}

[[VIVARIX_AVX2, gnu::flatten]] void StepDirectAvx2() {
    HorizontalPassOf<Avx2Words, SumsAvx2>(ScreenBuffer, StepLastSourceWord);
    VerticalPassOf<Avx2Words, CellsAvx2<false>>(ScreenBuffer, StepEndWord);
}

[[VIVARIX_AVX2, gnu::flatten]] void WordHorizontalPassAvx2() {
    HorizontalPassOf<Avx2Words, SumsAvx2>(ScreenBuffer, WordLastSourceWord);
    TripleSums[GridWords - 1] = 0;
}

[[VIVARIX_AVX2, gnu::flatten]] void WordVerticalPassAvx2() {
    VerticalPassOf<Avx2Words, CellsAvx2<false>>(ScreenBuffer, WordEndWord);
}

[[VIVARIX_AVX512, gnu::flatten]] void StepBufferedAvx512() {
    HorizontalPassOf<Avx512Words, SumsAvx512>(WorkGridBytes(), StepLastSourceWord);
    VerticalPassOf<Avx512Words, CellsAvx512<true>>(WorkGridBytes(), StepEndWord);
}

[[VIVARIX_AVX512, gnu::flatten]] void StepDirectAvx512() {
    HorizontalPassOf<Avx512Words, SumsAvx512>(ScreenBuffer, StepLastSourceWord);
    VerticalPassOf<Avx512Words, CellsAvx512<false>>(ScreenBuffer, StepEndWord);
}

[[VIVARIX_AVX512, gnu::flatten]] void WordHorizontalPassAvx512() {
    HorizontalPassOf<Avx512Words, SumsAvx512>(ScreenBuffer, WordLastSourceWord);
    TripleSums[GridWords - 1] = 0;
}

[[VIVARIX_AVX512, gnu::flatten]] void WordVerticalPassAvx512() {
    VerticalPassOf<Avx512Words, CellsAvx512<false>>(ScreenBuffer, WordEndWord);
}

} // namespace

const StepKernels Avx2StepKernels = {StepBufferedAvx2, StepDirectAvx2, WordHorizontalPassAvx2,
                                     WordVerticalPassAvx2};
const StepKernels Avx512StepKernels = {StepBufferedAvx512, StepDirectAvx512,
                                       WordHorizontalPassAvx512, WordVerticalPassAvx512};

bool PrepareAvx2RuleSlices() {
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

#undef VIVARIX_AVX2
#undef VIVARIX_AVX512

#endif
