#pragma once
// The engine's variants, paths and fixed fields as the tests and the benchmarks drive them.
//
// The start-up field is written out here rather than taken from the program, so that a test of
// the program's own seeding compares it with an independent copy.

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/step_paths.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/reference_life.h"

#include <cstring>

namespace fields {

inline void BuildTables() {
    BuildCarryTable();
    BuildSumTable();
    BuildRuleTable();
}

inline const char* NameOf(StepVariant v) {
    switch (v) {
    case StepVariant::Buffered:
        return "StepBuffered";
    case StepVariant::Direct:
        return "StepDirect";
    case StepVariant::WordAtATime:
        return "WordAtATime";
    }
    return "?";
}

inline void Generate(StepVariant v, int generations) {
    for (int g = 0; g < generations; ++g) {
        RunGeneration(v);
    }
}

inline const char* NameOf(StepPath path) {
    switch (path) {
    case StepPath::Scalar:
        return "Scalar";
    case StepPath::Avx2:
        return "Avx2";
    case StepPath::Avx512:
        return "Avx512";
    case StepPath::WasmSimd:
        return "WasmSimd";
    }
    return "?";
}

// The field that the program runs after the title page.
inline void StampStartUpField() {
    ClearGrid();
    StampArch(10, 85);
    StampRPentomino(80, 50);
}

// The field into the screen and both copies, as the cell operations would leave it.
inline void LoadField(const reference::Field& field) {
    ClearGrid();
    reference::WriteScreen(field);
    std::memcpy(WorkGrid, ScreenBuffer, EvenBankBytes);
    std::memcpy(SavedScreen, ScreenBuffer, EvenBankBytes);
}

} // namespace fields
