#pragma once
// The table-driven generation step, four cells per word. The entry points run the fastest
// implementation that the processor has (engine/step_paths.h).

#include <cstdint>

extern std::uint16_t SumTable[1024];
extern std::uint16_t CarryTable[1024];
extern std::uint8_t RuleTable[256];

// true: "Ega/Vga" display mode, StepBuffered; false: "Cga", StepDirect.
extern bool BufferedMode;

void BuildSumTable();
void BuildCarryTable();
void BuildRuleTable();

void StepBuffered();
void StepDirect();
void WordHorizontalPass();
void WordVerticalPass();
void RunClosingGenerations();
