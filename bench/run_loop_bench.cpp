// The run loop's groups of generations as the program runs them (RunGroup: computed while the
// field is watched for a cycle, replayed once it repeats itself) against the three computed
// generations that a group used to be, on fields that never repeat and on fields that do. One
// iteration is one group; s_per_gen is the time a generation.
//
// The fields that do not repeat (the speed test's pattern, random 30 %) start again every
// 1000 generations, before they settle, as the step's own benchmarks do; the ones that do
// (blocks and blinkers, an empty field) run on, as a run that has found its cycle runs.

#include "bench/peer_fields.h"
#include "engine/generation.h"
#include "tests/support/fields.h"
#include "tests/support/reference_life.h"
#include "ui/run_cycle.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int GenerationsPerGroup = 3;
constexpr int GroupsPerSeed = 1000 / GenerationsPerGroup;

// 60 blocks and 60 blinkers, 12 columns and 10 rows of them, alternating, far enough apart not
// to touch.
reference::Field SixtyBlocksAndBlinkers() {
    reference::Field field;
    for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 12; ++i) {
            const int x = 6 + 12 * i;
            const int y = 6 + 9 * j;
            if ((i + j) % 2 == 0) {
                field.Set(x, y);
                field.Set(x + 1, y);
                field.Set(x, y + 1);
                field.Set(x + 1, y + 1);
            } else {
                field.Set(x, y + 1);
                field.Set(x + 1, y + 1);
                field.Set(x + 2, y + 1);
            }
        }
    }
    return field;
}

reference::Field EmptyField() {
    return {};
}

struct Field {
    const char* name;
    reference::Field (*make)();
    bool repeats;
};

constexpr Field Fields[] = {
    {"SpeedTest", peer::SpeedTestField, false},
    {"Random30", peer::RandomField, false},
    {"Settled", peer::SettledField, true},
    {"Settled60", SixtyBlocksAndBlinkers, true},
    {"Empty", EmptyField, true},
};

void ComputedGroup() {
    fields::Generate(StepVariant::Buffered, GenerationsPerGroup);
}

void ProgramGroup() {
    RunGroup(StepVariant::Buffered);
}

void TimeGroups(benchmark::State& state, const Field& f, void (*group)()) {
    fields::BuildTables();
    const reference::Field seed = f.make();
    EndRun();
    fields::LoadField(seed);
    int groups = 0;
    for (auto _ : state) {
        group();
        if (!f.repeats && ++groups == GroupsPerSeed) {
            state.PauseTiming();
            EndRun();
            fields::LoadField(seed);
            groups = 0;
            state.ResumeTiming();
        }
    }
    EndRun();
    state.counters["s_per_gen"] =
        benchmark::Counter(GenerationsPerGroup, benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

const bool Registered = [] {
    for (const Field& f : Fields) {
        const std::string name = std::string("RunLoop/") + f.name;
        benchmark::RegisterBenchmark((name + "/Program").c_str(), TimeGroups, f, ProgramGroup);
        benchmark::RegisterBenchmark((name + "/Computed").c_str(), TimeGroups, f, ComputedGroup);
    }
    return true;
}();

} // namespace
