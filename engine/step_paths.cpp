#include "engine/step_paths.h"

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/step_bitsliced.h"
#include "engine/step_slices.h"
#include "platform/screen/screen_buffer.h"

#include <cstdint>
#include <cstring>
#include <optional>

// Until the tables are built there is nothing to choose from; the scalar path is always there.
const StepKernels* ActiveStepKernels = &ScalarStepKernels;

bool BitSlicedStepUsable = false;
alignas(64) std::uint8_t BitPlanes[BitPlaneCount][BitPlaneStride];
const std::uint8_t* KeptPlanesField = nullptr;
int KeptPlanesPair = 0;

namespace {

std::optional<StepPath> ForcedPath;

bool Always() {
    return true;
}

#if defined(__x86_64__)
bool ProcessorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

bool ProcessorHasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
           __builtin_cpu_supports("avx512vbmi") != 0;
}
#endif

// The paths compiled in for this architecture, fastest first: whether the processor has each,
// and its kernels. The scalar path comes last and is always there.
struct CompiledPath {
    StepPath path;
    bool (*available)();
    const StepKernels* kernels;
};

constexpr CompiledPath CompiledPaths[] = {
#if defined(__x86_64__)
    {StepPath::Avx512, ProcessorHasAvx512, &Avx512StepKernels},
    {StepPath::Avx2, ProcessorHasAvx2, &Avx2StepKernels},
#endif
#if defined(__wasm_simd128__)
    // A browser without it cannot load a module built with it: the page loads the one built
    // without.
    {StepPath::WasmSimd, Always, &WasmSimdStepKernels},
#endif
    {StepPath::Scalar, Always, &ScalarStepKernels},
};

// The path's entry, or nullptr when it is not compiled in.
const CompiledPath* CompiledPathOf(StepPath path) {
    for (const CompiledPath& compiled : CompiledPaths) {
        if (compiled.path == path) {
            return &compiled;
        }
    }
    return nullptr;
}

const StepKernels* KernelsOf(StepPath path) {
    const CompiledPath* compiled = CompiledPathOf(path);
    return compiled != nullptr ? compiled->kernels : &ScalarStepKernels;
}

// The arrays that a generation reads or writes.
struct StepArrays {
    std::uint8_t bank[EvenBankBytes];
    std::uint16_t work[GridWords];
    std::uint16_t sums[GridWords];
};

StepArrays ProgramArrays; // the program's, put back after the self-check
StepArrays CleanArrays;
StepArrays NoiseArrays;
StepArrays ReferenceArrays;
StepArrays TriedArrays;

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

// TripleSums count only where the variant leaves them to be read.
bool Matches(const StepArrays& arrays, StepVariant variant) {
    return std::memcmp(ScreenBuffer, arrays.bank, sizeof arrays.bank) == 0 &&
           std::memcmp(WorkGrid, arrays.work, sizeof arrays.work) == 0 &&
           (variant != StepVariant::WordAtATime ||
            std::memcmp(TripleSums, arrays.sums, sizeof arrays.sums) == 0);
}

// A fixed xorshift sequence, so that every run checks the same fields: each field word the
// sequence's bits in `kept`, the same field in screen and WorkGrid, TripleSums filled with noise,
// so that a write to a word that a variant leaves alone shows.
void MakeCheckArrays(StepArrays& arrays, std::uint16_t kept) {
    std::uint32_t x = 0x9E3779B9u;
    for (int w = 0; w < GridWords; ++w) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const auto cells = static_cast<std::uint16_t>(x & kept);
        std::memcpy(arrays.bank + 2 * w, &cells, sizeof cells);
        arrays.work[w] = cells;
        arrays.sums[w] = static_cast<std::uint16_t>(x >> 16);
    }
}

// A mark in the middle of the field, in both copies: the field is no longer clean.
void MarkOneWord(StepArrays& arrays) {
    constexpr int Word = 50 * WordsPerRow + 20;
    arrays.bank[2 * Word] |= MarkBits;
    arrays.work[Word] |= MarkBits;
}

// Two generations of `variant` from `start` by the tables' step and by `kernels`, compared after
// each; with `turn_unclean` a word of both turns unclean between the two.
bool SameGenerations(const StepKernels& kernels, StepVariant variant, const StepArrays& start,
                     bool turn_unclean) {
    ReferenceArrays = start;
    TriedArrays = start;
    for (int g = 0; g < 2; ++g) {
        Put(ReferenceArrays);
        RunGeneration(TableStepKernels, variant);
        Capture(ReferenceArrays);
        Put(TriedArrays);
        RunGeneration(kernels, variant);
        if (!Matches(ReferenceArrays, variant)) {
            return false;
        }
        Capture(TriedArrays);
        if (turn_unclean) {
            MarkOneWord(ReferenceArrays);
            MarkOneWord(TriedArrays);
        }
    }
    return true;
}

// Groups of generations as the run loop runs them, by `kernels` with their planes kept from group
// to group, against the tables' step generation by generation, compared after each group; with
// `turn_unclean` a word of both turns unclean after the first, the planes forgotten as the end of
// a run forgets them.
constexpr int CheckGroups = 4;
constexpr int CheckGroupGenerations = 3;
StepArrays ReferenceGroups[CheckGroups];

bool SameGroups(const StepKernels& kernels, StepVariant variant, const StepArrays& start,
                bool turn_unclean) {
    Put(start);
    for (int group = 0; group < CheckGroups; ++group) {
        for (int g = 0; g < CheckGroupGenerations; ++g) {
            RunGeneration(TableStepKernels, variant);
        }
        Capture(ReferenceGroups[group]);
        if (turn_unclean && group == 0) {
            MarkOneWord(ReferenceGroups[group]);
            Put(ReferenceGroups[group]);
        }
    }
    Put(start);
    for (int group = 0; group < CheckGroups; ++group) {
        RunGenerations(kernels, variant, CheckGroupGenerations);
        if (turn_unclean && group == 0) {
            ForgetKeptPlanes();
            Capture(TriedArrays);
            MarkOneWord(TriedArrays);
            Put(TriedArrays);
        }
        if (!Matches(ReferenceGroups[group], variant)) {
            return false;
        }
    }
    return true;
}

} // namespace

void ForgetKeptPlanes() {
    KeptPlanesField = nullptr;
}

void RunGeneration(const StepKernels& kernels, StepVariant variant) {
    ForgetKeptPlanes();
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

void RunGenerations(const StepKernels& kernels, StepVariant variant, int generations) {
    if (kernels.generations_in_planes(variant, generations)) {
        return;
    }
    for (int g = 0; g < generations; ++g) {
        RunGeneration(kernels, variant);
    }
}

bool StepPathAvailable(StepPath path) {
    const CompiledPath* compiled = CompiledPathOf(path);
    return compiled != nullptr && compiled->available();
}

bool StepPathTakesTables(StepPath path) {
    return (path != StepPath::Avx2 && path != StepPath::WasmSimd) || RuleSlicesUsable;
}

bool StepPathPassesSelfCheck(StepPath path) {
    return StepPathAvailable(path) && StepPathTakesTables(path) &&
           KernelsPassSelfCheck(*KernelsOf(path));
}

bool KernelsPassSelfCheck(const StepKernels& kernels) {
    Capture(ProgramArrays);
    MakeCheckArrays(CleanArrays, LiveBits); // half the cells live, in every row
    MakeCheckArrays(NoiseArrays, 0xFFFF);
    bool same = true;
    for (const StepVariant variant : AllStepVariants) {
        same = same && SameGenerations(kernels, variant, CleanArrays, false) &&
               SameGenerations(kernels, variant, CleanArrays, true) &&
               SameGenerations(kernels, variant, NoiseArrays, false) &&
               SameGroups(kernels, variant, CleanArrays, false) &&
               SameGroups(kernels, variant, CleanArrays, true) &&
               SameGroups(kernels, variant, NoiseArrays, false);
    }
    Put(ProgramArrays);
    ForgetKeptPlanes(); // they held the check's fields
    return same;
}

void ChooseStepPath() {
    ForgetKeptPlanes();
    PrepareStepSlices();
    BitSlicedStepUsable = TablesAreAsBuilt();
    if (ForcedPath) {
        ActiveStepKernels =
            StepPathTakesTables(*ForcedPath) ? KernelsOf(*ForcedPath) : &ScalarStepKernels;
        return;
    }
    for (const CompiledPath& compiled : CompiledPaths) {
        if (StepPathPassesSelfCheck(compiled.path)) {
            ActiveStepKernels = compiled.kernels;
            return;
        }
    }
    ActiveStepKernels = &TableStepKernels;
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
    for (const CompiledPath& compiled : CompiledPaths) {
        if (ActiveStepKernels == compiled.kernels) {
            return compiled.path;
        }
    }
    return StepPath::Scalar; // the tables' step, where even the scalar path failed its check
}
