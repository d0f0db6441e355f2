#pragma once
// The implementations of the generation step and the choice between them. Internal to the
// engine, its tests and its benchmarks: the program calls the entry points of generation.h,
// which run the fastest path that the processor has.
//
// Every path computes, for clean fields, the same even bank, WorkGrid and TripleSums as the
// scalar path; the scalar path is the reference and the portable fallback.

#include "engine/generation.h"
#include "engine/grid.h"

enum class StepPath { Scalar, Avx2, Avx512 };

// Compiled in for this architecture and supported by this processor and its operating system.
bool StepPathAvailable(StepPath path);

// For tests and benchmarks: the entry points of generation.h run `path` from now on, without the
// self-check, until ClearForcedStepPath. False, and nothing changed, when it is not available.
bool ForceStepPath(StepPath path);
void ClearForcedStepPath();

// The path that the entry points run now.
StepPath ActiveStepPath();

// One generation of each variant on a fixed field, compared with the scalar path; the shared
// arrays are put back afterwards. The automatic choice takes only a path that passes it.
bool StepPathPassesSelfCheck(StepPath path);

// Called by the table builders: the vector paths take slices of the tables when they are
// chosen, so the choice is made again from the tables as they now are.
void ChooseStepPath();

// ---- Shared by the paths ----

constexpr int StepLastSourceWord = GridWords - 2; // words 1 to 3998; 0 and 3999 never read
constexpr int WordLastSourceWord = GridWords - 1; // the word-at-a-time variant reads 3999 too
constexpr int StepEndWord = 97 * WordsPerRow;     // rows 1 to 96 recomputed
constexpr int WordEndWord = 99 * WordsPerRow;     // rows 1 to 98 recomputed

// The four entry points of generation.h as one path implements them.
struct StepKernels {
    void (*step_buffered)();
    void (*step_direct)();
    void (*word_horizontal_pass)();
    void (*word_vertical_pass)();
};

// What the entry points of generation.h call.
extern const StepKernels* ActiveStepKernels;

// One generation of `variant` as `kernels` implement it.
void RunGeneration(const StepKernels& kernels, StepVariant variant);

extern const StepKernels ScalarStepKernels;

#if defined(__x86_64__)
extern const StepKernels Avx2StepKernels;
extern const StepKernels Avx512StepKernels;

// The AVX2 path looks RuleTable up as two 16-byte slices; false, and the path unusable, when the
// table's two nibbles do not depend on one index nibble each.
bool PrepareAvx2RuleSlices();
#endif
