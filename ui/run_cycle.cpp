#include "ui/run_cycle.h"

#include "engine/grid.h"
#include "platform/desktop/desktop.h"
#include "platform/screen/screen_buffer.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int GenerationsPerGroup = 3;

// The whole state that the step reads and writes, three arrays of 8000 bytes: the even bank
// (rows 1 to 96 written, the other rows read as the border), WorkGrid and TripleSums. The step
// writes nothing else (the odd bank and the gap stay as the run found them, the tables never
// change), and the next generation follows from the field alone: WorkGrid for the buffered
// step, the even bank for the others.
enum StateArray { Bank, Work, Sums, StateArrays };
constexpr int ArrayBytes = EvenBankBytes;
// The replay writes 16-byte chunks: two blinkers of a row of them often share one.
struct Chunk {
    std::uint64_t low;
    std::uint64_t high;
    bool operator==(const Chunk&) const = default;
};
constexpr int ChunkBytes = sizeof(Chunk);
constexpr int ArrayChunks = ArrayBytes / ChunkBytes;
static_assert(ArrayChunks * ChunkBytes == ArrayBytes);

std::uint8_t* StateBytes(int array) {
    switch (array) {
    case Bank:
        return ScreenBuffer;
    case Work:
        return reinterpret_cast<std::uint8_t*>(WorkGrid);
    default:
        return reinterpret_cast<std::uint8_t*>(TripleSums);
    }
}

Chunk ChunkAt(const std::uint8_t* bytes, int chunk) {
    Chunk c;
    std::memcpy(&c, bytes + ChunkBytes * chunk, sizeof c);
    return c;
}

enum class Stage {
    Fresh,     // the next group takes the first snapshot
    Watching,  // each group's field is compared with the snapshot
    Recording, // the field came back to the snapshot: one more turn of the cycle is computed
    Replaying, // the cycle is replayed
    Known,     // the period is known, but the cycle's changes did not fit: computed
};

Stage stage = Stage::Fresh;
StepVariant run_variant = StepVariant::Buffered;
int field_array = Work; // the array that the run's step reads the field from

// Watching: the field at a group's end, and the groups run since.
std::uint8_t snapshot[ArrayBytes];
int groups_since_snapshot = 0;
// The chunk where the field last differed from the snapshot. A field that does not repeat
// itself still differs there in the next group, nearly always: the comparison starts there and
// costs a load or two.
int hint = 0;

// Recording: the whole state where the cycle starts (its phase 0) and at the last group's end.
std::uint8_t cycle_start[StateArrays][ArrayBytes];
std::uint8_t last_group[StateArrays][ArrayBytes];
int cycle_groups = 0;    // groups in one turn of the cycle
int recorded_groups = 0; // groups of the turn computed so far
int period = 0;          // generations until the field first came back; 0 while it has not

// The turn's changes, group by group: transition t takes the whole state at the end of phase t
// to the end of phase t + 1 (the last one back to phase 0). Its changed chunks of array a are
// entries change_start[3t + a] to change_start[3t + a + 1] - 1, each its byte offset within the
// array and its new value.
constexpr int MaxChanges = 8192;
std::uint16_t change_offset[MaxChanges];
Chunk change_value[MaxChanges];
int change_start[MaxCycleGroups * StateArrays + 1];
int changes = 0;
bool changes_overflowed = false;

// Replaying: the phase the even bank is at, and the phase WorkGrid and TripleSums were left at.
int bank_phase = 0;
int rest_phase = 0;

const std::uint8_t* Field() {
    return StateBytes(field_array);
}

// Nothing reads or writes the field between the group's generations, nor between two groups
// until EndRun: the step keeps its bit planes from one group to the next.
void ComputeGroup() {
    RunGenerations(run_variant, GenerationsPerGroup);
}

void TakeSnapshot() {
    std::memcpy(snapshot, Field(), ArrayBytes);
    groups_since_snapshot = 0;
}

bool FieldIsSnapshot() {
    const std::uint8_t* field = Field();
    const auto differs = [&](int chunk) {
        return !(ChunkAt(field, chunk) == ChunkAt(snapshot, chunk));
    };
    for (int chunk = hint; chunk < ArrayChunks; ++chunk) {
        if (differs(chunk)) {
            hint = chunk;
            return false;
        }
    }
    for (int chunk = 0; chunk < hint; ++chunk) {
        if (differs(chunk)) {
            hint = chunk;
            return false;
        }
    }
    return true;
}

void StartRecording() {
    for (int a = 0; a < StateArrays; ++a) {
        std::memcpy(cycle_start[a], StateBytes(a), ArrayBytes);
        std::memcpy(last_group[a], StateBytes(a), ArrayBytes);
    }
    cycle_groups = groups_since_snapshot;
    recorded_groups = 0;
    period = 0;
    changes = 0;
    changes_overflowed = false;
    change_start[0] = 0;
    stage = Stage::Recording;
}

// The chunks that the last group changed, as the next transition.
void KeepTransition() {
    for (int a = 0; a < StateArrays; ++a) {
        const std::uint8_t* now = StateBytes(a);
        for (int chunk = 0; chunk < ArrayChunks; ++chunk) {
            const Chunk value = ChunkAt(now, chunk);
            if (value == ChunkAt(last_group[a], chunk)) {
                continue;
            }
            std::memcpy(last_group[a] + ChunkBytes * chunk, &value, sizeof value);
            if (changes == MaxChanges) {
                changes_overflowed = true;
                continue;
            }
            change_offset[changes] = static_cast<std::uint16_t>(ChunkBytes * chunk);
            change_value[changes] = value;
            ++changes;
        }
        change_start[StateArrays * recorded_groups + a + 1] = changes;
    }
}

bool StateIsCycleStart() {
    for (int a = 0; a < StateArrays; ++a) {
        if (std::memcmp(StateBytes(a), cycle_start[a], ArrayBytes) != 0) {
            return false;
        }
    }
    return true;
}

// The field is compared after every generation: generation by generation.
void RecordGroup() {
    for (int i = 0; i < GenerationsPerGroup; ++i) {
        RunGeneration(run_variant);
        if (period == 0 && std::memcmp(Field(), cycle_start[field_array], ArrayBytes) == 0) {
            period = GenerationsPerGroup * recorded_groups + i + 1;
        }
    }
    KeepTransition();
    if (++recorded_groups < cycle_groups) {
        return;
    }
    // Only a whole state that came back, TripleSums and all, is trusted as a cycle; one that did
    // not (the field came back from a generation whose predecessor lay outside the cycle) is
    // looked for afresh.
    if (!StateIsCycleStart()) {
        stage = Stage::Fresh;
        return;
    }
    FieldPeriod = period;
    bank_phase = 0;
    rest_phase = 0;
    stage = changes_overflowed ? Stage::Known : Stage::Replaying;
}

int NextPhase(int phase) {
    return phase + 1 == cycle_groups ? 0 : phase + 1;
}

void ApplyTransition(int transition, int array) {
    std::uint8_t* bytes = StateBytes(array);
    const int end = change_start[StateArrays * transition + array + 1];
#pragma GCC unroll 4
    for (int i = change_start[StateArrays * transition + array]; i < end; ++i) {
        std::memcpy(bytes + change_offset[i], &change_value[i], sizeof change_value[i]);
    }
}

} // namespace

void RunGroup(StepVariant variant) {
    if (variant != run_variant) {
        EndRun();
        run_variant = variant;
        field_array = variant == StepVariant::Buffered ? Work : Bank;
    }
    switch (stage) {
    case Stage::Fresh:
        ComputeGroup();
        TakeSnapshot();
        stage = Stage::Watching;
        return;
    case Stage::Watching:
        ComputeGroup();
        ++groups_since_snapshot;
        if (FieldIsSnapshot()) {
            StartRecording();
        } else if (groups_since_snapshot == MaxCycleGroups) {
            TakeSnapshot();
        }
        return;
    case Stage::Recording:
        RecordGroup();
        return;
    case Stage::Replaying:
        // The screen shows every group; WorkGrid and TripleSums wait for EndRun.
        ApplyTransition(bank_phase, Bank);
        bank_phase = NextPhase(bank_phase);
        return;
    case Stage::Known:
        ComputeGroup();
        return;
    }
}

void EndRun() {
    if (stage == Stage::Replaying) {
        for (; rest_phase != bank_phase; rest_phase = NextPhase(rest_phase)) {
            ApplyTransition(rest_phase, Work);
            ApplyTransition(rest_phase, Sums);
        }
    }
    ForgetKeptPlanes();
    stage = Stage::Fresh;
    FieldPeriod = 0;
}
