#pragma once
// The generation step, defined by its tables (four cells per word). The entry points run the
// fastest implementation that the processor has, bit-sliced wherever the field is clean
// (engine/step_paths.h); TripleSums then hold what the tables' horizontal pass wrote only after
// WordHorizontalPass, the one entry point whose sums another reads.

#include <cstdint>

extern std::uint16_t SumTable[1024];
extern std::uint16_t CarryTable[1024];
extern std::uint8_t RuleTable[256];

// The three variants of the step. Buffered and Direct compute the same generation from different
// copies of the field; WordAtATime (WordHorizontalPass then WordVerticalPass) serves the speed
// test only.
enum class StepVariant { Buffered, Direct, WordAtATime };

constexpr StepVariant AllStepVariants[] = {StepVariant::Buffered, StepVariant::Direct,
                                           StepVariant::WordAtATime};

// The Speed menu's choice. true: "Ega/Vga" display mode, StepBuffered; false: "Cga", StepDirect.
extern bool BufferedMode;

// The variant that BufferedMode selects now.
StepVariant SelectedVariant();

void BuildSumTable();
void BuildCarryTable();
void BuildRuleTable();

void StepBuffered();
void StepDirect();
void WordHorizontalPass();
void WordVerticalPass();
void RunGeneration(StepVariant variant);
// `generations` generations of `variant` in a row, the same as as many RunGeneration calls,
// where nothing but these generations reads or writes the field until the last one is done.
// Where the field is clean they run in bit planes, which are kept for the next call, so that a
// run of such calls packs the field once; everything else that reads or writes the field must
// first call ForgetKeptPlanes (every other entry point here does).
void RunGenerations(StepVariant variant, int generations);
void ForgetKeptPlanes();
// `show_generation` runs after each one, so that the front end can show it at its pace.
void RunClosingGenerations(void (*show_generation)());
