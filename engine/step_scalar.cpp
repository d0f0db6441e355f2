// The scalar path of the generation step: the chain, the reference for every path and for any
// field; step_blocks.h's passes for four words in one 64-bit integer; and step_bitsliced.h's
// step for 64 cells in one 64-bit integer, wherever the field is clean. Portable C++, the
// fallback wherever the processor has no vector path.

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/step_bitsliced.h"
#include "engine/step_blocks.h"
#include "engine/step_paths.h"
#include "platform/screen/screen_buffer.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Every reachable doubled index fits in 11 bits; masking to an even byte offset keeps unclean
// input (odd O, stray bits) inside the 2048-byte word tables.
constexpr unsigned TableOffsetMask = 0x7FE;

// The tables are indexed by the doubled carry value, used directly as a byte offset: this
// saves the halving shift on the horizontal pass's one serial dependency chain.
inline std::uint16_t LookUp(const std::uint16_t* table, unsigned o) {
    std::uint16_t entry;
    std::memcpy(&entry, reinterpret_cast<const std::uint8_t*>(table) + (o & TableOffsetMask),
                sizeof entry);
    return entry;
}

inline std::uint32_t Load32(const void* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store32(void* p, std::uint32_t v) {
    std::memcpy(p, &v, sizeof v);
}

// How the high byte's live bits (7 and 3) are brought to bits 6 and 2 of O. The step
// variants rotate, the word-at-a-time variant shifts; for clean words both are the same.
enum class HighByte { Rotate, Shift };

template <HighByte kHigh> inline unsigned IncomingBits(const std::uint8_t* word) {
    const unsigned lo = word[0];
    const unsigned hi = word[1];
    if constexpr (kHigh == HighByte::Rotate) {
        return lo | (((hi >> 1) | (hi << 7)) & 0xFFu);
    } else {
        return lo | (hi >> 1);
    }
}

// The chain, the reference horizontal pass (step_paths.h). Its cost is the serial chain
// O -> CarryTable -> O, one OR, one AND and one load per word: about 9 us a generation on a
// current x86-64, against 3.5 us for the formed pass, which the scalar path runs wherever the
// field is clean. Everything else hangs off that chain, so the body has no branch and handles
// two words. Reads source words 1 to kLastWord and writes TripleSums[0] to [kLastWord - 1].
template <HighByte kHigh, int kLastWord> void ChainPass(const std::uint8_t* source) {
    unsigned o = 0;
    int j = 1;
    for (; j < kLastWord; j += 2) {
        o |= IncomingBits<kHigh>(source + 2 * j);
        TripleSums[j - 1] = LookUp(SumTable, o);
        o = LookUp(CarryTable, o);
        o |= IncomingBits<kHigh>(source + 2 * j + 2);
        TripleSums[j] = LookUp(SumTable, o);
        o = LookUp(CarryTable, o);
    }
    if constexpr (kLastWord % 2 == 1) {
        o |= IncomingBits<kHigh>(source + 2 * j);
        TripleSums[j - 1] = LookUp(SumTable, o);
    }
}

// The scalar path's block for the formed pass (step_blocks.h): four words in one 64-bit integer,
// one per 16-bit lane. Without the chain's serial dependency the four look-ups of a block, and
// the blocks, overlap.
struct ScalarOps {
    static constexpr int Words = 4;
    using Vector = std::uint64_t;
    static Vector Load(const void* p) {
        Vector v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static Vector Splat(std::uint16_t x) { return x * 0x0001000100010001u; }
    static Vector And(Vector a, Vector b) { return a & b; }
    static Vector Or(Vector a, Vector b) { return a | b; }
    template <int kBits> static Vector ShiftRight(Vector v) { return v >> kBits; }
    template <int kBits> static Vector ShiftLeft(Vector v) { return v << kBits; }
    static bool Clean(Vector dirt) { return (dirt & Splat(NotLiveBits)) == 0; }
};

struct ScalarEntrySums {
    void Block(std::uint64_t previous, std::uint64_t current, std::uint64_t incoming,
               std::uint16_t* out) const {
        const std::uint64_t index = FormIndex<ScalarOps>(previous, current, incoming);
        for (int lane = 0; lane < ScalarOps::Words; ++lane) {
            out[lane] = SumTable[(index >> (16 * lane)) & 0xFFFFu];
        }
    }
};

void HorizontalPassOfStep(const std::uint8_t* source) {
    HorizontalPassOf<ScalarOps>(ScalarEntrySums{}, source, StepLastSourceWord,
                                ChainHorizontalPassOfStep);
}

// Vertical pass over words kFirstWord to kEndWord - 1, no serial chain: about 4 us a
// generation, the larger half of the scalar path's time.
// Two words per turn as one 32-bit value: the nibble counts never exceed 9, so no carry
// crosses a nibble or the word boundary.
// `state` holds the old cells and receives the new ones; kMirror also writes them to the
// screen.
template <int kFirstWord, int kEndWord, bool kMirror> void VerticalPass(std::uint8_t* state) {
    static_assert((kEndWord - kFirstWord) % 2 == 0);
    for (int w = kFirstWord; w < kEndWord; w += 2) {
        std::uint32_t s = Load32(TripleSums + w - WordsPerRow) + Load32(TripleSums + w) +
                          Load32(TripleSums + w + WordsPerRow);
        s ^= Load32(state + 2 * w);
        const std::uint32_t next = static_cast<std::uint32_t>(RuleTable[s & 0xFFu]) |
                                   static_cast<std::uint32_t>(RuleTable[(s >> 8) & 0xFFu]) << 8 |
                                   static_cast<std::uint32_t>(RuleTable[(s >> 16) & 0xFFu]) << 16 |
                                   static_cast<std::uint32_t>(RuleTable[s >> 24]) << 24;
        Store32(state + 2 * w, next);
        if constexpr (kMirror) {
            Store32(ScreenBuffer + 2 * w, next);
        }
    }
}

// Spread[m]: byte i is 80h where bit i of m is set, else 0: eight bits of a live plane as the
// live bits of eight field bytes' first cells (shifted right by 4, of their second cells).
constexpr std::array<std::uint64_t, 256> Spread = [] {
    std::array<std::uint64_t, 256> table{};
    for (unsigned m = 0; m < 256; ++m) {
        for (unsigned i = 0; i < 8; ++i) {
            if ((m & (1u << i)) != 0) {
                table[m] |= std::uint64_t{0x80} << (8 * i);
            }
        }
    }
    return table;
}();

// The bit-sliced step's block for the scalar path (step_bitsliced.h): one 64-bit plane word, 64
// field bytes packed into it at a time, 8 unpacked.
struct ScalarPlanes {
    static constexpr int Lanes = 1;
    static constexpr int PackBytes = 64;
    static constexpr int FieldBytes = 8;
    using Vector = std::uint64_t;
    using Dirt = std::uint64_t;
    static Vector Load(const void* p) { return ScalarOps::Load(p); }
    static void Store(void* p, Vector v) { std::memcpy(p, &v, sizeof v); }
    static Vector And(Vector a, Vector b) { return a & b; }
    static Vector Or(Vector a, Vector b) { return a | b; }
    static Vector Xor(Vector a, Vector b) { return a ^ b; }
    static Vector AndNot(Vector a, Vector b) { return ~a & b; }
    template <int kBits> static Vector ShiftRight(Vector v) { return v >> kBits; }
    template <int kBits> static Vector ShiftLeft(Vector v) { return v << kBits; }
    static Dirt NoDirt() { return 0; }
    static bool Clean(Dirt dirt) { return ScalarOps::Clean(dirt); }

    // The 8 x 8 bit matrix of m transposed: bit 8i + j to bit 8j + i, in three rounds of swaps
    // of 1, 2 and 4 bit blocks.
    static Vector Transpose(Vector m) {
        Vector t = (m ^ (m >> 7)) & 0x00AA00AA00AA00AAu;
        m ^= t ^ (t << 7);
        t = (m ^ (m >> 14)) & 0x0000CCCC0000CCCCu;
        m ^= t ^ (t << 14);
        t = (m ^ (m >> 28)) & 0x00000000F0F0F0F0u;
        return m ^ t ^ (t << 28);
    }

    // The live bits of four field words, word k's byte i at bit 8k + i of the transposed matrix
    // (bits 32 and up for the even cells, 0 to 31 for the odd ones): byte i of the matrix holds
    // word k's bits 7 and 3 of byte i at bits 4 + k and k. Clean words have no other bits, so
    // none is masked off; for others the planes are of no use anyway.
    static Vector FourWords(const std::uint8_t* bytes, Dirt& dirt) {
        Vector m = 0;
        for (int k = 0; k < 4; ++k) {
            const Vector v = Load(bytes + 8 * k);
            dirt |= v;
            m |= v >> (3 - k);
        }
        return Transpose(m);
    }

    // Without multiplies: two matrices of four words' live bits, transposed.
    static Dirt Pack(const std::uint8_t* bytes, std::uint8_t* even, std::uint8_t* odd, Dirt dirt) {
        const Vector low = FourWords(bytes, dirt);
        const Vector high = FourWords(bytes + 32, dirt);
        Store(even, low >> 32 | (high & 0xFFFFFFFF00000000u));
        Store(odd, (low & 0xFFFFFFFFu) | high << 32);
        return dirt;
    }

    // Eight field bytes from one byte of each plane.
    static Vector Unpack(const std::uint8_t* even, const std::uint8_t* odd) {
        return Spread[*even] | Spread[*odd] >> 4;
    }
};

std::uint8_t* WorkGridBytes() {
    return reinterpret_cast<std::uint8_t*>(WorkGrid);
}

void StepBufferedByTables() {
    HorizontalPassOfStep(WorkGridBytes());
    VerticalPass<WordsPerRow, StepEndWord, true>(WorkGridBytes());
}

void StepDirectByTables() {
    HorizontalPassOfStep(ScreenBuffer);
    VerticalPass<WordsPerRow, StepEndWord, false>(ScreenBuffer);
}

void StepBufferedScalar() {
    if (!BitSlicedGeneration<ScalarPlanes, true>(WorkGridBytes())) {
        StepBufferedByTables();
    }
}

void StepDirectScalar() {
    if (!BitSlicedGeneration<ScalarPlanes, false>(ScreenBuffer)) {
        StepDirectByTables();
    }
}

void WordHorizontalPassScalar() {
    HorizontalPassOf<ScalarOps>(ScalarEntrySums{}, ScreenBuffer, WordLastSourceWord,
                                ChainHorizontalPassOfWord);
    TripleSums[GridWords - 1] = 0;
}

void WordVerticalPassScalar() {
    VerticalPass<WordsPerRow, WordEndWord, false>(ScreenBuffer);
}

// The tables' step has no planes: always generation by generation.
bool NoGenerationsInPlanes(StepVariant, int) {
    return false;
}

} // namespace

void ChainHorizontalPassOfStep(const std::uint8_t* source) {
    ChainPass<HighByte::Rotate, StepLastSourceWord>(source);
}

void ChainHorizontalPassOfWord(const std::uint8_t* source) {
    ChainPass<HighByte::Shift, WordLastSourceWord>(source);
}

const StepKernels ScalarStepKernels = {StepBufferedScalar, StepDirectScalar,
                                       WordHorizontalPassScalar, WordVerticalPassScalar,
                                       BitSlicedRun<ScalarPlanes>};

const StepKernels TableStepKernels = {StepBufferedByTables, StepDirectByTables,
                                      WordHorizontalPassScalar, WordVerticalPassScalar,
                                      NoGenerationsInPlanes};
