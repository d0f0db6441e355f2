// What the field's history costs where a menu waits for a key: "Take" packs the field that
// SavedScreen holds and compares it with the last one kept (every wait), "TakeChanged" keeps a
// new one as well (every change), "UndoRedo" brings a kept field back into SavedScreen twice.
// Over a random 30 % field; the run loop itself only counts its generations.

#include "engine/grid.h"
#include "platform/desktop/desktop.h"
#include "tests/support/fields.h"
#include "tests/support/reference_life.h"
#include "ui/field_history.h"

#include <benchmark/benchmark.h>

namespace {

void StartHistory() {
    fields::LoadField(reference::RandomField(2024, 0.3));
    ForgetFieldHistory();
    TakeFieldAsItStands();
}

void BM_Take(benchmark::State& state) {
    StartHistory();
    for (auto _ : state) {
        TakeFieldAsItStands();
    }
}
BENCHMARK(BM_Take);

void BM_TakeChanged(benchmark::State& state) {
    StartHistory();
    for (auto _ : state) {
        SavedScreen[0] ^= LiveBit; // one cell made live or dead by hand
        TakeFieldAsItStands();
    }
}
BENCHMARK(BM_TakeChanged);

void BM_UndoRedo(benchmark::State& state) {
    StartHistory();
    SavedScreen[0] ^= LiveBit;
    TakeFieldAsItStands();
    for (auto _ : state) {
        RequestField(FieldRequest::Undo);
        RequestField(FieldRequest::Redo);
        benchmark::DoNotOptimize(ActOnFieldRequest());
        benchmark::DoNotOptimize(ActOnFieldRequest());
    }
}
BENCHMARK(BM_UndoRedo);

} // namespace
