// Generation step timings. One generation is counted as 16,000 cell generations, the whole
// field, as the program's own speed test counts it.

#include "engine/generation.h"
#include "engine/grid.h"
#include "platform/screen_buffer.h"
#include "tests/reference_life.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr double CellsPerGeneration = 16000;
// A random field has thinned out to still lifes and oscillators well before this.
constexpr int GenerationsPerSeed = 1000;

const reference::Field& Seed() {
    static const reference::Field field = reference::RandomField(2024, 0.3);
    return field;
}

void LoadSeed() {
    ClearGrid();
    reference::WriteScreen(Seed());
    std::memcpy(WorkGrid, ScreenBuffer, EvenBankBytes);
    std::memcpy(SavedScreen, ScreenBuffer, EvenBankBytes);
}

void AddCounters(benchmark::State& state) {
    state.counters["cell_gens_per_s"] =
        benchmark::Counter(CellsPerGeneration, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["s_per_gen"] = benchmark::Counter(
        1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <void (*Generation)()> void BM_Engine(benchmark::State& state) {
    BuildCarryTable();
    BuildSumTable();
    BuildRuleTable();
    LoadSeed();
    int generations = 0;
    for (auto _ : state) {
        Generation();
        if (++generations == GenerationsPerSeed) {
            state.PauseTiming();
            LoadSeed();
            generations = 0;
            state.ResumeTiming();
        }
    }
    AddCounters(state);
}

void WordAtATime() {
    WordHorizontalPass();
    WordVerticalPass();
}

void BM_PerCellModel(benchmark::State& state) {
    reference::Field field = Seed();
    int generations = 0;
    for (auto _ : state) {
        field = reference::Next(field, reference::Topology::Step);
        benchmark::DoNotOptimize(field);
        if (++generations == GenerationsPerSeed) {
            field = Seed();
            generations = 0;
        }
    }
    AddCounters(state);
}

BENCHMARK(BM_Engine<StepBuffered>)->Name("StepBuffered");
BENCHMARK(BM_Engine<StepDirect>)->Name("StepDirect");
BENCHMARK(BM_Engine<WordAtATime>)->Name("WordAtATime");
BENCHMARK(BM_PerCellModel)->Name("PerCellModel");

} // namespace
