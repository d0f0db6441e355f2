#pragma once
// The run loop's groups of generations. While the field runs nothing but the step writes it, so
// once its whole state comes back to what it was some generations earlier, every later
// generation is known: the groups then replay the cycle instead of computing it, and
// FieldPeriod (platform/desktop/desktop.h) says how long it is.

#include "engine/generation.h"

// Groups of generations the search looks back at most: a field repeats itself in whole groups
// after lcm(period, 3) generations, so every period up to 40 is found (and 120 at most).
constexpr int MaxCycleGroups = 40;

// Three generations of `variant`, as the run loop runs them between two key tests: computed, or
// replayed from the cycle the field has been found in. The whole state the step reads and
// writes is then as computing would have left it, except WorkGrid and TripleSums, which no one
// but the step reads while the field runs: EndRun brings them up to date.
void RunGroup(StepVariant variant);

// The run ends, or something other than the step is about to read or write the field (a menu,
// a request): WorkGrid and TripleSums come to the field's generation, the step forgets the bit
// planes it kept between groups, FieldPeriod goes back to 0, and the next group starts the
// search afresh.
void EndRun();
