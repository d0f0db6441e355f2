#pragma once
// The implementations of the generation step and the choice between them. Internal to the
// engine, its tests and its benchmarks: the program calls the entry points of generation.h,
// which run the fastest path that the processor has.
//
// Every path computes the same even bank and WorkGrid as the tables' step (TableStepKernels), for
// any field, clean or not, and the same TripleSums where the step leaves them to be read: after
// WordHorizontalPass. Each path's step variants take the bit-sliced step (step_bitsliced.h)
// where the field is clean and the tables' step elsewhere; the scalar path is the portable
// fallback.

#include "engine/generation.h"
#include "engine/grid.h"

#include <cstdint>

enum class StepPath { Scalar, Avx2, Avx512, WasmSimd };

// Compiled in for this architecture and supported by this processor and its operating system.
bool StepPathAvailable(StepPath path);

// For tests and benchmarks: the entry points of generation.h run `path` from now on, without the
// self-check, until ClearForcedStepPath. False, and nothing changed, when it is not available.
bool ForceStepPath(StepPath path);
void ClearForcedStepPath();

// The path that the entry points run now.
StepPath ActiveStepPath();

// The path can compute the step from the tables as they now are: a path that looks RuleTable up
// in slices needs a table that splits into them (RuleSlicesUsable). Whether the processor has the
// path is StepPathAvailable's question.
bool StepPathTakesTables(StepPath path);

// Generations of each variant on fixed fields, compared with the tables' step: a clean field, the
// same field once one word has turned unclean, and a field of noise; one at a time, and in groups
// as the run loop runs them, with the planes kept between groups. The shared arrays are put back
// afterwards. The automatic choice takes only a path that passes it.
bool StepPathPassesSelfCheck(StepPath path);

// Called by the table builders: the vector paths take slices of the tables when they are
// chosen, and the bit-sliced step runs only with the builders' tables, so the choice is made
// again from the tables as they now are.
void ChooseStepPath();

// The three tables hold what their builders put there: the tables' step is Life's rule on a
// clean field.
bool TablesAreAsBuilt();

// ---- Shared by the paths ----

constexpr int StepLastSourceWord = GridWords - 2; // words 1 to 3998; 0 and 3999 never read
constexpr int WordLastSourceWord = GridWords - 1; // the word-at-a-time variant reads 3999 too
constexpr int StepEndWord = 97 * WordsPerRow;     // rows 1 to 96 recomputed
constexpr int WordEndWord = 99 * WordsPerRow;     // rows 1 to 98 recomputed

// The four entry points of generation.h as one path implements them, and its bit-sliced step
// for generations in a row (BitSlicedRun): false, and nothing written, where it gives way to
// generation by generation.
struct StepKernels {
    void (*step_buffered)();
    void (*step_direct)();
    void (*word_horizontal_pass)();
    void (*word_vertical_pass)();
    bool (*generations_in_planes)(StepVariant variant, int generations);
};

// What the entry points of generation.h call.
extern const StepKernels* ActiveStepKernels;

// One generation of `variant` as `kernels` implement it.
void RunGeneration(const StepKernels& kernels, StepVariant variant);

// `generations` generations of `variant` as `kernels` implement RunGenerations (generation.h).
void RunGenerations(const StepKernels& kernels, StepVariant variant, int generations);

// The self-check of StepPathPassesSelfCheck for `kernels`, whatever path they belong to.
bool KernelsPassSelfCheck(const StepKernels& kernels);

// The tables' step alone, in portable C++: the reference that the paths are checked against.
extern const StepKernels TableStepKernels;

// Each path's kernels, defined only where the path is compiled in (step_paths.cpp lists them).
extern const StepKernels ScalarStepKernels;
extern const StepKernels Avx2StepKernels;
extern const StepKernels Avx512StepKernels;
extern const StepKernels WasmSimdStepKernels;

// The AVX-512 and WebAssembly SIMD kernels compiled a second time against SIMDe's portable
// intrinsics, so that the tests run their logic on any processor. Linked into the tests and the
// benchmarks only.
extern const StepKernels EmulatedAvx512StepKernels;
extern const StepKernels EmulatedWasmSimdStepKernels;

// ---- The horizontal pass ----

// Bits of the neighbourhood index I. The pass reads the field as one strip of cells,
//
//   ... L | c0 c1 c2 c3 | n0 n1 n2 n3 ...
//          current word   incoming word
//
// and packs it where the words' own bytes put the live bits, so the incoming word ORs in
// without shuffling (its bits land at O = 2I bits 7, 3, 6, 2):
//
//   bit of I:  9   8   7   6   5   4   3   2   1   0
//   cell:      L   c0  c1  n0  n2  c2  c3  n1  n3  -
constexpr unsigned LeftBit = 0x200, Cell0Bit = 0x100, Cell1Bit = 0x080, Incoming0Bit = 0x040,
                   Incoming2Bit = 0x020, Cell2Bit = 0x010, Cell3Bit = 0x008, Incoming1Bit = 0x004,
                   Incoming3Bit = 0x002;

// A field word is clean when its nibbles hold nothing but the live bit.
constexpr std::uint16_t NotLiveBits = static_cast<std::uint16_t>(~LiveBits);

// The reference horizontal pass: the index threaded through CarryTable word by word, as the
// tables define it, for any field. The other passes form each index from the neighbouring words,
// which gives the same index only for clean words; where a word they read is not clean, they
// give way to these. Source words 1 to StepLastSourceWord (the step variants, high byte rotated)
// or 1 to WordLastSourceWord (the word-at-a-time variant, high byte shifted).
void ChainHorizontalPassOfStep(const std::uint8_t* source);
void ChainHorizontalPassOfWord(const std::uint8_t* source);
