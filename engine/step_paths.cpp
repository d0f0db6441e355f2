#include "engine/step_paths.h"

#include "engine/generation.h"
#include "engine/grid.h"
#include "platform/screen/screen_buffer.h"

#include <cstdint>
#include <cstring>
#include <optional>

// Until the tables are built there is nothing to choose from; the scalar path is always there.
const StepKernels* ActiveStepKernels = &ScalarStepKernels;

alignas(16) std::uint8_t SumSlices[SumSliceCount][16];
bool SumSlicesUsable = false;

namespace {

// SumTable is a sum of per-bit contributions, so it splits additively over groups of index bits:
// three groups of three bits, each a slice of 8 entries, looked up with the group's bits in
// index bits 2-0 (step_blocks.h forms them). Bit 0 of I is never set in a formed index.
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

std::optional<StepPath> ForcedPath;

const StepKernels* KernelsOf(StepPath path) {
    switch (path) {
    case StepPath::Scalar:
        break;
#if defined(__x86_64__)
    case StepPath::Avx2:
        return &Avx2StepKernels;
    case StepPath::Avx512:
        return &Avx512StepKernels;
#else
    case StepPath::Avx2:
    case StepPath::Avx512:
        break;
#endif
    }
    return &ScalarStepKernels;
}

// Takes what the path needs from the current tables; false if it cannot use them.
bool Prepare(StepPath path) {
#if defined(__x86_64__)
    if (path == StepPath::Avx2) {
        return PrepareAvx2RuleSlices();
    }
#endif
    return StepPathAvailable(path);
}

// The arrays that a generation reads or writes.
struct StepArrays {
    std::uint8_t bank[EvenBankBytes];
    std::uint16_t work[GridWords];
    std::uint16_t sums[GridWords];
};

StepArrays ProgramArrays; // the program's, put back after the self-check
StepArrays CheckArrays;
StepArrays ScalarResult;

void Capture(StepArrays& arrays) {
    std::memcpy(arrays.bank, ScreenBuffer, sizeof arrays.bank);
    std::memcpy(arrays.work, WorkGrid, sizeof arrays.work);
    std::memcpy(arrays.sums, TripleSums, sizeof arrays.sums);
}

void Put(const StepArrays& arrays) {
    std::memcpy(ScreenBuffer, arrays.bank, sizeof arrays.bank);
    std::memcpy(WorkGrid, arrays.work, sizeof arrays.work);
    std::memcpy(TripleSums, arrays.sums, sizeof arrays.sums);
}

bool Matches(const StepArrays& arrays) {
    return std::memcmp(ScreenBuffer, arrays.bank, sizeof arrays.bank) == 0 &&
           std::memcmp(WorkGrid, arrays.work, sizeof arrays.work) == 0 &&
           std::memcmp(TripleSums, arrays.sums, sizeof arrays.sums) == 0;
}

// Half the cells live, in every row, the same field in screen and WorkGrid; TripleSums filled
// with noise, so that a write to a word that a variant leaves alone shows. A fixed xorshift
// sequence: every run checks the same field.
void MakeCheckArrays() {
    std::uint32_t x = 0x9E3779B9u;
    for (int w = 0; w < GridWords; ++w) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const auto cells = static_cast<std::uint16_t>(x & LiveBits);
        std::memcpy(CheckArrays.bank + 2 * w, &cells, sizeof cells);
        CheckArrays.work[w] = cells;
        CheckArrays.sums[w] = static_cast<std::uint16_t>(x >> 16);
    }
}

} // namespace

void RunGeneration(const StepKernels& kernels, StepVariant variant) {
    switch (variant) {
    case StepVariant::Buffered:
        kernels.step_buffered();
        break;
    case StepVariant::Direct:
        kernels.step_direct();
        break;
    case StepVariant::WordAtATime:
        kernels.word_horizontal_pass();
        kernels.word_vertical_pass();
        break;
    }
}

bool StepPathAvailable(StepPath path) {
    switch (path) {
    case StepPath::Scalar:
        return true;
#if defined(__x86_64__)
    case StepPath::Avx2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    case StepPath::Avx512:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
               __builtin_cpu_supports("avx512vbmi") != 0;
#else
    case StepPath::Avx2:
    case StepPath::Avx512:
        return false;
#endif
    }
    return false;
}

bool StepPathPassesSelfCheck(StepPath path) {
    return StepPathAvailable(path) && Prepare(path) && KernelsPassSelfCheck(*KernelsOf(path));
}

bool KernelsPassSelfCheck(const StepKernels& kernels) {
    Capture(ProgramArrays);
    MakeCheckArrays();
    bool same = true;
    for (const StepVariant variant : AllStepVariants) {
        Put(CheckArrays);
        RunGeneration(ScalarStepKernels, variant);
        Capture(ScalarResult);
        Put(CheckArrays);
        RunGeneration(kernels, variant);
        same = same && Matches(ScalarResult);
    }
    Put(ProgramArrays);
    return same;
}

void ChooseStepPath() {
    SumSlicesUsable = PrepareSumSlices();
    if (ForcedPath) {
        ActiveStepKernels = Prepare(*ForcedPath) ? KernelsOf(*ForcedPath) : &ScalarStepKernels;
        return;
    }
    ActiveStepKernels = &ScalarStepKernels;
    for (const StepPath path : {StepPath::Avx512, StepPath::Avx2}) {
        if (StepPathPassesSelfCheck(path)) {
            ActiveStepKernels = KernelsOf(path);
            return;
        }
    }
}

bool ForceStepPath(StepPath path) {
    if (!StepPathAvailable(path)) {
        return false;
    }
    ForcedPath = path;
    ChooseStepPath();
    return true;
}

void ClearForcedStepPath() {
    ForcedPath.reset();
    ChooseStepPath();
}

StepPath ActiveStepPath() {
    for (const StepPath path : {StepPath::Avx512, StepPath::Avx2}) {
        if (StepPathAvailable(path) && ActiveStepKernels == KernelsOf(path)) {
            return path;
        }
    }
    return StepPath::Scalar;
}
