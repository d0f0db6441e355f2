// Generation step timings. One generation is counted as 16,000 cell generations, the whole
// field, as the program's own speed test counts it.
//
// "StepBuffered", "StepDirect" and "WordAtATime" time RunGeneration as the program calls it
// (the fastest path this processor has); "<variant>/<path>" forces each path, and the paths that
// this processor lacks are reported as skipped. "<variant>/WasmSimdEmulated" times the web page's
// WebAssembly SIMD kernels compiled natively against SIMDe (bench/CMakeLists.txt), for comparison
// with the page (bench/web_speed.sh). "Peer/<field>/<path>" times StepBuffered from the fields
// that bench/compare_with_golly.sh also gives Golly (peer_fields.h), and "Peer/<field>/Bound64",
// "BoundAvx2" and "BoundAvx512" the plain bit-sliced step of the same topology that the paths
// are measured against (bitsliced_bound.h); "Peer/<field>/<path>Groups" StepBuffered three
// generations at a time, as the run loop's groups compute them (RunGenerations).

#include "bench/bitsliced_bound.h"
#include "bench/peer_fields.h"
#include "engine/generation.h"
#include "engine/step_paths.h"
#include "tests/support/fields.h"
#include "tests/support/reference_life.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr double CellsPerGeneration = GridColumns * GridRows;
// A random field has thinned out to still lifes and oscillators well before this.
constexpr int GenerationsPerSeed = 1000;
constexpr int GroupGenerations = 3; // the run loop's generations between two key tests

const reference::Field& Seed() {
    static const reference::Field field = reference::RandomField(2024, 0.3);
    return field;
}

// `generations` generations an iteration.
void AddCounters(benchmark::State& state, int generations = 1) {
    state.counters["cell_gens_per_s"] = benchmark::Counter(
        CellsPerGeneration * generations, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["s_per_gen"] = benchmark::Counter(
        generations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Generations of `variant` by `kernels`, one an iteration, or with `in_a_row` above 1 that many
// an iteration as the run loop's groups run them (RunGenerations); the field starts again from
// `seed` every GenerationsPerSeed generations or so.
void TimeGenerations(benchmark::State& state, StepVariant variant, const StepKernels& kernels,
                     const reference::Field& seed, int in_a_row = 1) {
    fields::LoadField(seed);
    ForgetKeptPlanes();
    int generations = 0;
    for (auto _ : state) {
        if (in_a_row == 1) {
            RunGeneration(kernels, variant);
        } else {
            RunGenerations(kernels, variant, in_a_row);
        }
        generations += in_a_row;
        if (generations >= GenerationsPerSeed) {
            state.PauseTiming();
            fields::LoadField(seed);
            ForgetKeptPlanes();
            generations = 0;
            state.ResumeTiming();
        }
    }
    AddCounters(state, in_a_row);
}

// `path` empty: the entry points as the program runs them.
void RunEngineFrom(benchmark::State& state, StepVariant variant, std::optional<StepPath> path,
                   const reference::Field& seed, int in_a_row = 1) {
    fields::BuildTables();
    if (path && !ForceStepPath(*path)) {
        state.SkipWithError((std::string(fields::NameOf(*path)) + " not available here").c_str());
        return;
    }
    state.SetLabel(fields::NameOf(ActiveStepPath()));
    TimeGenerations(state, variant, *ActiveStepKernels, seed, in_a_row);
    ClearForcedStepPath();
}

void RunEmulatedWasmSimdFrom(benchmark::State& state, StepVariant variant,
                             const reference::Field& seed) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse4.1") == 0) {
        state.SkipWithError("the SIMDe build of the kernels needs SSE4.1");
        return;
    }
#endif
    fields::BuildTables();
    state.SetLabel("WasmSimd through SIMDe");
    TimeGenerations(state, variant, EmulatedWasmSimdStepKernels, seed);
}

void RunEmulatedWasmSimd(benchmark::State& state, StepVariant variant) {
    RunEmulatedWasmSimdFrom(state, variant, Seed());
}

// The bound: generations of the plain bit-sliced step, restarted from `seed` as the engine's.
void RunBound(benchmark::State& state, const bound::Build& build, const reference::Field& seed) {
    if (!build.available()) {
        state.SkipWithError((std::string(build.name) + " not available here").c_str());
        return;
    }
    static bound::Strip strips[2];
    int generations = 0;
    int from = 0;
    for (auto _ : state) {
        if (generations == 0) {
            state.PauseTiming();
            bound::Load(seed, strips[0]);
            strips[1] = strips[0];
            from = 0;
            state.ResumeTiming();
        }
        build.generation(strips[from].Bits(), strips[1 - from].Bits());
        benchmark::DoNotOptimize(strips);
        from = 1 - from;
        if (++generations == GenerationsPerSeed) {
            generations = 0;
        }
    }
    AddCounters(state);
}

void RunEngine(benchmark::State& state, StepVariant variant, std::optional<StepPath> path) {
    RunEngineFrom(state, variant, path, Seed());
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

constexpr StepPath Paths[] = {StepPath::Scalar, StepPath::Avx2, StepPath::Avx512};

const bool Registered = [] {
    for (const StepVariant v : AllStepVariants) {
        benchmark::RegisterBenchmark(fields::NameOf(v), RunEngine, v, std::nullopt);
        for (const StepPath path : Paths) {
            benchmark::RegisterBenchmark(
                (std::string(fields::NameOf(v)) + "/" + fields::NameOf(path)).c_str(), RunEngine, v,
                path);
        }
        benchmark::RegisterBenchmark((std::string(fields::NameOf(v)) + "/WasmSimdEmulated").c_str(),
                                     RunEmulatedWasmSimd, v);
    }
    for (const peer::Field& f : peer::Fields) {
        const std::string prefix = std::string("Peer/") + f.name + "/";
        for (const StepPath path : Paths) {
            benchmark::RegisterBenchmark(
                (prefix + fields::NameOf(path)).c_str(), [f, path](benchmark::State& state) {
                    const reference::Field seed = f.make();
                    RunEngineFrom(state, StepVariant::Buffered, path, seed);
                });
            benchmark::RegisterBenchmark((prefix + fields::NameOf(path) + "Groups").c_str(),
                                         [f, path](benchmark::State& state) {
                                             const reference::Field seed = f.make();
                                             RunEngineFrom(state, StepVariant::Buffered, path, seed,
                                                           GroupGenerations);
                                         });
        }
        benchmark::RegisterBenchmark(
            (prefix + "WasmSimdEmulated").c_str(), [f](benchmark::State& state) {
                RunEmulatedWasmSimdFrom(state, StepVariant::Buffered, f.make());
            });
        for (int b = 0; b < bound::BuildCount; ++b) {
            const bound::Build& build = bound::Builds[b];
            benchmark::RegisterBenchmark(
                (prefix + build.name).c_str(),
                [f, build](benchmark::State& state) { RunBound(state, build, f.make()); });
        }
    }
    benchmark::RegisterBenchmark("PerCellModel", BM_PerCellModel);
    return true;
}();

} // namespace
