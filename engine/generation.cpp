#include "engine/generation.h"

#include "engine/grid.h"
#include "engine/step_paths.h"

#include <cstdint>
#include <cstring>

std::uint16_t SumTable[1024];
std::uint16_t CarryTable[1024];
std::uint8_t RuleTable[256];

bool BufferedMode = true;

namespace {

constexpr int ClosingGenerations = 30;

void FillSumTable(std::uint16_t (&table)[1024]) {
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
        table[i] = static_cast<std::uint16_t>(sum);
    }
}

void FillCarryTable(std::uint16_t (&table)[1024]) {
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
        table[i] = static_cast<std::uint16_t>(carry);
    }
}

void FillRuleTable(std::uint8_t (&table)[256]) {
    // Index: two nibbles, each the 3 x 3 count XOR the old cell (live = 8). 3 is a birth,
    // 11 and 12 a survivor with two or three neighbours; the entry holds the new cells:
    //
    //   index bits 7-4 -> entry 80h or 0     index bits 3-0 -> entry 08h or 0
    const auto lives = [](unsigned nibble) { return nibble == 3 || nibble == 11 || nibble == 12; };
    for (unsigned b = 0; b < 256; ++b) {
        table[b] = static_cast<std::uint8_t>((lives(b >> 4) ? 0x80u : 0u) |
                                             (lives(b & 0x0Fu) ? 0x08u : 0u));
    }
}

} // namespace

void BuildSumTable() {
    FillSumTable(SumTable);
    ChooseStepPath();
}

void BuildCarryTable() {
    FillCarryTable(CarryTable);
    ChooseStepPath();
}

void BuildRuleTable() {
    FillRuleTable(RuleTable);
    ChooseStepPath();
}

bool TablesAreAsBuilt() {
    static std::uint16_t sums[1024];
    static std::uint16_t carries[1024];
    static std::uint8_t rules[256];
    FillSumTable(sums);
    FillCarryTable(carries);
    FillRuleTable(rules);
    return std::memcmp(sums, SumTable, sizeof sums) == 0 &&
           std::memcmp(carries, CarryTable, sizeof carries) == 0 &&
           std::memcmp(rules, RuleTable, sizeof rules) == 0;
}

void StepBuffered() {
    ForgetKeptPlanes();
    ActiveStepKernels->step_buffered();
}

void StepDirect() {
    ForgetKeptPlanes();
    ActiveStepKernels->step_direct();
}

void WordHorizontalPass() {
    ForgetKeptPlanes();
    ActiveStepKernels->word_horizontal_pass();
}

void WordVerticalPass() {
    ForgetKeptPlanes();
    ActiveStepKernels->word_vertical_pass();
}

void RunGeneration(StepVariant variant) {
    RunGeneration(*ActiveStepKernels, variant);
}

void RunGenerations(StepVariant variant, int generations) {
    RunGenerations(*ActiveStepKernels, variant, generations);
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
