#include "engine/generation.h"

#include "engine/grid.h"
#include "engine/step_blocks.h"
#include "engine/step_paths.h"
#include "platform/screen/screen_buffer.h"

#include <cstring>

std::uint16_t SumTable[1024];
std::uint16_t CarryTable[1024];
std::uint8_t RuleTable[256];

bool BufferedMode = true;

namespace {

constexpr int ClosingGenerations = 30;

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

struct ScalarSums {
    void Block(std::uint64_t previous, std::uint64_t current, std::uint64_t incoming,
               std::uint16_t* out) const {
        const std::uint64_t index = FormIndex<ScalarOps>(previous, current, incoming);
        for (int lane = 0; lane < ScalarOps::Words; ++lane) {
            out[lane] = SumTable[(index >> (16 * lane)) & 0xFFFFu];
        }
    }
};

void HorizontalPassOfStep(const std::uint8_t* source) {
    HorizontalPassOf<ScalarOps>(ScalarSums{}, source, StepLastSourceWord,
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

std::uint8_t* WorkGridBytes() {
    return reinterpret_cast<std::uint8_t*>(WorkGrid);
}

void StepBufferedScalar() {
    HorizontalPassOfStep(WorkGridBytes());
    VerticalPass<WordsPerRow, StepEndWord, true>(WorkGridBytes());
}

void StepDirectScalar() {
    HorizontalPassOfStep(ScreenBuffer);
    VerticalPass<WordsPerRow, StepEndWord, false>(ScreenBuffer);
}

void WordHorizontalPassScalar() {
    HorizontalPassOf<ScalarOps>(ScalarSums{}, ScreenBuffer, WordLastSourceWord,
                                ChainHorizontalPassOfWord);
    TripleSums[GridWords - 1] = 0;
}

void WordVerticalPassScalar() {
    VerticalPass<WordsPerRow, WordEndWord, false>(ScreenBuffer);
}

} // namespace

void ChainHorizontalPassOfStep(const std::uint8_t* source) {
    ChainPass<HighByte::Rotate, StepLastSourceWord>(source);
}

void ChainHorizontalPassOfWord(const std::uint8_t* source) {
    ChainPass<HighByte::Shift, WordLastSourceWord>(source);
}

void BuildSumTable() {
    // Each cell of the word in the index adds one to its own count and to its neighbours'
    // counts; the entry holds the four counts in the cells' nibble positions:
    //
    //   counts:   bits 15-12 = c2   11-8 = c3   7-4 = c0   3-0 = c1
    //   L  adds 0010h (c0)        c2 adds 1101h (c1 c2 c3)
    //   c0 adds 0011h (c0 c1)     c3 adds 1100h (c2 c3)
    //   c1 adds 1011h (c0 c1 c2)  n0 adds 0100h (c3)
    //
    // n1, n2, n3 and bit 0 add nothing: they are no neighbour of the current word.
    // clang-format off
    static constexpr struct { unsigned bit; std::uint16_t add; } Contributions[] = {
        {LeftBit,      0x0010}, {Cell0Bit, 0x0011}, {Cell1Bit, 0x1011},
        {Cell2Bit,     0x1101}, {Cell3Bit, 0x1100}, {Incoming0Bit, 0x0100},
    };
    // clang-format on
    for (unsigned i = 0; i < 1024; ++i) {
        unsigned sum = 0;
        for (const auto& c : Contributions) {
            if ((i & c.bit) != 0) {
                sum += c.add;
            }
        }
        SumTable[i] = static_cast<std::uint16_t>(sum);
    }
    ChooseStepPath();
}

void BuildCarryTable() {
    // The incoming word becomes the next current word and the current word's c3 its left
    // neighbour. Entries are stored doubled (as O, not I):
    //
    //   from bit of I   to bit of next I   stored as
    //   c3 008h         L  200h            400h
    //   n0 040h         c0 100h            200h
    //   n1 004h         c1 080h            100h
    //   n2 020h         c2 010h            020h
    //   n3 002h         c3 008h            010h
    //
    // Bits 7, 6, 3, 2, 1 and 0 of an entry stay clear for the next incoming word's bits.
    // clang-format off
    static constexpr struct { unsigned bit; std::uint16_t add; } Moves[] = {
        {Cell3Bit,     2 * LeftBit},  {Incoming0Bit, 2 * Cell0Bit}, {Incoming1Bit, 2 * Cell1Bit},
        {Incoming2Bit, 2 * Cell2Bit}, {Incoming3Bit, 2 * Cell3Bit},
    };
    // clang-format on
    for (unsigned i = 0; i < 1024; ++i) {
        unsigned carry = 0;
        for (const auto& m : Moves) {
            if ((i & m.bit) != 0) {
                carry += m.add;
            }
        }
        CarryTable[i] = static_cast<std::uint16_t>(carry);
    }
    ChooseStepPath();
}

void BuildRuleTable() {
    // Index: two nibbles, each the 3 x 3 count XOR the old cell (live = 8). 3 is a birth,
    // 11 and 12 a survivor with two or three neighbours; the entry holds the new cells:
    //
    //   index bits 7-4 -> entry 80h or 0     index bits 3-0 -> entry 08h or 0
    const auto lives = [](unsigned nibble) { return nibble == 3 || nibble == 11 || nibble == 12; };
    for (unsigned b = 0; b < 256; ++b) {
        RuleTable[b] = static_cast<std::uint8_t>((lives(b >> 4) ? 0x80u : 0u) |
                                                 (lives(b & 0x0Fu) ? 0x08u : 0u));
    }
    ChooseStepPath();
}

const StepKernels ScalarStepKernels = {StepBufferedScalar, StepDirectScalar,
                                       WordHorizontalPassScalar, WordVerticalPassScalar};

void StepBuffered() {
    ActiveStepKernels->step_buffered();
}

void StepDirect() {
    ActiveStepKernels->step_direct();
}

void WordHorizontalPass() {
    ActiveStepKernels->word_horizontal_pass();
}

void WordVerticalPass() {
    ActiveStepKernels->word_vertical_pass();
}

void RunGeneration(StepVariant variant) {
    RunGeneration(*ActiveStepKernels, variant);
}

StepVariant SelectedVariant() {
    return BufferedMode ? StepVariant::Buffered : StepVariant::Direct;
}

void RunClosingGenerations(void (*show_generation)()) {
    const StepVariant variant = SelectedVariant();
    for (int g = 0; g < ClosingGenerations; ++g) {
        RunGeneration(variant);
        show_generation();
    }
}
