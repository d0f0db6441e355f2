// The paths of the generation step against the tables' step, generation by generation, on clean,
// unclean and mixed fields (the bit-sliced step where the field is clean, the tables elsewhere);
// the scalar path's formed pass against the chain; and the choice between the paths. The AVX-512
// kernels run natively where the processor has them and, compiled against SIMDe, everywhere, as
// do the WebAssembly SIMD kernels, which run natively only in the web page.

#include "engine/step_paths.h"

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/step_slices.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/fields.h"
#include "tests/support/reference_life.h"
#include "ui/program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Found by GoogleTest beside the enum, for the parameter in failure messages.
void PrintTo(StepPath path, std::ostream* out) {
    *out << fields::NameOf(path);
}

namespace {

using fields::BuildTables;
using fields::NameOf;

// Everything a generation reads or writes.
struct StepState {
    std::uint8_t bank[EvenBankBytes];
    std::uint16_t work[GridWords];
    std::uint16_t sums[GridWords];
};

StepState Capture() {
    StepState s;
    std::memcpy(s.bank, ScreenBuffer, sizeof s.bank);
    std::memcpy(s.work, WorkGrid, sizeof s.work);
    std::memcpy(s.sums, TripleSums, sizeof s.sums);
    return s;
}

void Put(const StepState& s) {
    std::memcpy(ScreenBuffer, s.bank, sizeof s.bank);
    std::memcpy(WorkGrid, s.work, sizeof s.work);
    std::memcpy(TripleSums, s.sums, sizeof s.sums);
}

// The first difference as "<array> word <k>: <expected> / <actual>", or empty. TripleSums count
// where `v` leaves them to be read, after the word-at-a-time variant's horizontal pass; all of
// them when `v` is empty.
std::string FirstDifference(const StepState& expected, const StepState& actual,
                            std::optional<StepVariant> v = std::nullopt) {
    const auto show = [](const char* array, int k, unsigned e, unsigned a) {
        std::ostringstream text;
        text << array << " word " << k << ": " << std::hex << std::setfill('0') << std::setw(4) << e
             << " expected, " << std::setw(4) << a << " found";
        return text.str();
    };
    for (int k = 0; k < GridWords; ++k) {
        std::uint16_t e, a;
        std::memcpy(&e, expected.bank + 2 * k, sizeof e);
        std::memcpy(&a, actual.bank + 2 * k, sizeof a);
        if (e != a) {
            return show("even bank", k, e, a);
        }
        if (expected.work[k] != actual.work[k]) {
            return show("WorkGrid", k, expected.work[k], actual.work[k]);
        }
        if ((!v || *v == StepVariant::WordAtATime) && expected.sums[k] != actual.sums[k]) {
            return show("TripleSums", k, expected.sums[k], actual.sums[k]);
        }
    }
    return "";
}

// The current screen as the start: WorkGrid the same field, TripleSums noise, so that a write
// to a word the scalar path leaves alone shows.
StepState StartFromScreen(unsigned seed) {
    std::memcpy(WorkGrid, ScreenBuffer, EvenBankBytes);
    StepState s = Capture();
    std::mt19937 random(seed);
    for (std::uint16_t& w : s.sums) {
        w = static_cast<std::uint16_t>(random());
    }
    return s;
}

StepState StartFrom(const reference::Field& field, unsigned seed) {
    fields::LoadField(field);
    return StartFromScreen(seed);
}

StepState StartUpField() {
    fields::StampStartUpField();
    return StartFromScreen(1);
}

StepState SpeedTestField() {
    StampSpeedTestField();
    return StartFromScreen(2);
}

// Every cell of the rows and columns at the field's edges, where the strip joins its rows and
// the border rows begin.
StepState BorderField() {
    reference::Field field;
    for (int y = 0; y < reference::Rows; ++y) {
        for (int x = 0; x < reference::Columns; ++x) {
            const bool edge_row = y <= 1 || y >= 96;
            const bool edge_column = x <= 1 || x >= 158;
            if (edge_row || edge_column) {
                field.Set(x, y);
            }
        }
    }
    return StartFrom(field, 3);
}

StepState AllLiveField() {
    return StartFrom(reference::RandomField(4, 1.0), 4);
}

// What happens to both fields before generation g (from 1) of a comparison.
using BeforeGeneration = void (*)(StepState& state, int g);

void NothingBefore(StepState&, int) {}

// `generations` generations of `v` from `start`, once by the tables' step and once with
// `kernels`, in step: the first difference, with its generation, or empty.
std::string CompareWithTables(const StepKernels& kernels, StepVariant v, const StepState& start,
                              int generations, BeforeGeneration before = NothingBefore) {
    StepState tables = start;
    StepState tried = start;
    for (int g = 1; g <= generations; ++g) {
        before(tables, g);
        before(tried, g);
        Put(tables);
        RunGeneration(TableStepKernels, v);
        tables = Capture();

        Put(tried);
        RunGeneration(kernels, v);
        tried = Capture();

        const std::string difference = FirstDifference(tables, tried, v);
        if (!difference.empty()) {
            return "generation " + std::to_string(g) + ", " + difference;
        }
    }
    return "";
}

// What happens to both fields before group `group` (from 1) of a comparison; true when it wrote
// them, as an edit or a menu does after the end of a run.
using BeforeGroup = bool (*)(StepState& state, int group);

bool NothingBeforeGroup(StepState&, int) {
    return false;
}

constexpr int GroupGenerations = 3; // as the run loop runs them

// `groups` groups of generations of `v` from `start`, by the tables' step generation by
// generation and by `kernels` a group at a time, their planes kept from one group to the next
// unless something else wrote the field: the first difference after a group, or empty.
std::string CompareGroupsWithTables(const StepKernels& kernels, StepVariant v,
                                    const StepState& start, int groups,
                                    BeforeGroup before = NothingBeforeGroup) {
    std::vector<StepState> tables(1, start);
    for (int group = 1; group <= groups; ++group) {
        StepState state = tables.back();
        before(state, group);
        Put(state);
        for (int g = 0; g < GroupGenerations; ++g) {
            RunGeneration(TableStepKernels, v);
        }
        tables.push_back(Capture());
    }
    Put(start);
    for (int group = 1; group <= groups; ++group) {
        StepState state = Capture();
        if (before(state, group)) {
            ForgetKeptPlanes();
            Put(state);
        }
        RunGenerations(kernels, v, GroupGenerations);
        const std::string difference =
            FirstDifference(tables[static_cast<std::size_t>(group)], Capture(), v);
        if (!difference.empty()) {
            return "group " + std::to_string(group) + ", " + difference;
        }
    }
    return "";
}

// A path as the tests run it: natively, through the entry points' choice, or its kernels
// compiled against SIMDe, called directly.
struct PathCase {
    StepPath path;
    bool emulated;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << NameOf(c.path) << (c.emulated ? " (SIMDe)" : "");
}

std::string PathName(const ::testing::TestParamInfo<PathCase>& info) {
    return std::string(NameOf(info.param.path)) + (info.param.emulated ? "Emulated" : "");
}

constexpr PathCase ScalarCase{StepPath::Scalar, false};
constexpr PathCase Avx2Case{StepPath::Avx2, false};
constexpr PathCase Avx512Case{StepPath::Avx512, false};
constexpr PathCase EmulatedAvx512Case{StepPath::Avx512, true};
constexpr PathCase EmulatedWasmSimdCase{StepPath::WasmSimd, true};

class StepPathTest : public ::testing::TestWithParam<PathCase> {
  protected:
    void SetUp() override {
        BuildTables();
        if (!GetParam().emulated && !StepPathAvailable(GetParam().path)) {
            GTEST_SKIP() << NameOf(GetParam().path) << " is not available on this processor";
        }
        Prepare();
    }
    void TearDown() override {
        ClearForcedStepPath();
        BuildTables(); // some tests change a table
    }
    // After a table change: the path takes what it needs from the tables again.
    void Prepare() {
        if (!GetParam().emulated) {
            ASSERT_TRUE(ForceStepPath(GetParam().path));
        } else {
            ChooseStepPath();
        }
    }
    // The kernels under test: what the entry points run with the path forced, or the emulated
    // ones; the scalar ones where the path refuses the tables.
    const StepKernels& Kernels() const {
        if (!GetParam().emulated) {
            return *ActiveStepKernels;
        }
        if (!StepPathTakesTables(GetParam().path)) {
            return ScalarStepKernels;
        }
        return GetParam().path == StepPath::WasmSimd ? EmulatedWasmSimdStepKernels
                                                     : EmulatedAvx512StepKernels;
    }
    std::string Compare(StepVariant v, const StepState& start, int generations,
                        BeforeGeneration before = NothingBefore) const {
        return CompareWithTables(Kernels(), v, start, generations, before);
    }
    std::string CompareGroups(StepVariant v, const StepState& start, int groups,
                              BeforeGroup before = NothingBeforeGroup) const {
        return CompareGroupsWithTables(Kernels(), v, start, groups, before);
    }
};

// Every path against the tables' step.
class PathAgainstTablesTest : public StepPathTest {};

TEST_P(PathAgainstTablesTest, SameAsTablesGenerationByGeneration) {
    if (!GetParam().emulated) {
        ASSERT_EQ(ActiveStepPath(), GetParam().path) << "the tables as built must suit every path";
    }
    ASSERT_TRUE(StepPathTakesTables(GetParam().path)) << "the tables as built must suit every path";
    ASSERT_TRUE(SumSlicesUsable) << "SumTable as built splits into its slices";

    struct Case {
        std::string name;
        StepState start;
        int generations;
    };
    std::vector<Case> cases;
    for (int percent = 5; percent <= 95; percent += 10) {
        cases.push_back({"random field, " + std::to_string(percent) + " % live",
                         StartFrom(reference::RandomField(static_cast<unsigned>(100 + percent),
                                                          percent / 100.0),
                                   static_cast<unsigned>(percent)),
                         40});
    }
    cases.push_back({"start-up field", StartUpField(), 100});
    // Beyond generation 265, where the word-at-a-time variant parts from the steps.
    cases.push_back({"speed-test field", SpeedTestField(), 280});
    cases.push_back({"border cells", BorderField(), 20});
    cases.push_back({"all live", AllLiveField(), 20});

    for (const Case& c : cases) {
        for (const StepVariant v : AllStepVariants) {
            EXPECT_EQ(Compare(v, c.start, c.generations), "") << NameOf(v) << ", " << c.name;
        }
    }
}

// With SumTable[I] = I, TripleSums holds the indices themselves: the vector paths must form
// exactly the index that the scalar pass carries, including the bits that the real SumTable
// ignores, and look it up in the table as it stands. That table still splits into slices (its
// entries are sums of their bits); with one entry changed it no longer does, and the gathers
// look the indices up instead.
TEST_P(PathAgainstTablesTest, FormsTheScalarIndex) {
    for (const bool sliced : {true, false}) {
        for (unsigned i = 0; i < 1024; ++i) {
            SumTable[i] = static_cast<std::uint16_t>(i);
        }
        if (!sliced) {
            SumTable[0x3FE] = 0x8000;
        }
        Prepare();
        ASSERT_EQ(SumSlicesUsable, sliced);
        for (const unsigned seed : {11u, 12u, 13u}) {
            const StepState start = StartFrom(reference::RandomField(seed, 0.5), seed);
            for (const StepVariant v : AllStepVariants) {
                EXPECT_EQ(Compare(v, start, 3), "")
                    << NameOf(v) << ", seed " << seed << (sliced ? ", slices" : ", gathers");
            }
        }
    }
}

// Text pixels and marks left in the field (as after Quit in the "Cga" mode, where the closing
// generations run over the menu text): every path gives the tables' result, which comes from the
// chain. Random bytes everywhere, and a clean field with a few stray bits, which the formed
// indices and the bit-sliced step would read differently from the chain.
TEST_P(PathAgainstTablesTest, SameAsTablesOnUncleanFields) {
    std::mt19937 random(77);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3; ++round) {
        for (std::uint8_t& b : ScreenBuffer) {
            b = static_cast<std::uint8_t>(byte(random));
        }
        const StepState noise = StartFromScreen(static_cast<unsigned>(round));
        StepState work_differs = noise;
        for (std::uint16_t& w : work_differs.work) {
            w = static_cast<std::uint16_t>(w ^ 0x1248u);
        }
        fields::LoadField(reference::RandomField(static_cast<unsigned>(40 + round), 0.3));
        WriteScreenWord(static_cast<std::size_t>(WordsPerRow * (20 + 30 * round) + 7),
                        static_cast<std::uint16_t>(0x8000u | (1u << (4 * round))));
        const StepState stray = StartFromScreen(static_cast<unsigned>(round));
        // No live bit at all: a test of the words' cleanness that looked at the live bits
        // would take this field for a clean one.
        fields::LoadField(reference::Field{});
        for (int row = 10; row < 90; row += 20) {
            WriteScreenWord(static_cast<std::size_t>(WordsPerRow * row + 3 + round),
                            static_cast<std::uint16_t>((0x1234u << round) & ~LiveBits));
        }
        const StepState marks = StartFromScreen(static_cast<unsigned>(round));
        for (const StepVariant v : AllStepVariants) {
            EXPECT_EQ(Compare(v, noise, 30), "") << NameOf(v) << ", noise, round " << round;
            EXPECT_EQ(Compare(v, work_differs, 30), "")
                << NameOf(v) << ", WorkGrid differs, round " << round;
            EXPECT_EQ(Compare(v, stray, 30), "") << NameOf(v) << ", stray bit, round " << round;
            EXPECT_EQ(Compare(v, marks, 3), "")
                << NameOf(v) << ", marks on a dead field, round " << round;
        }
    }
}

// A field that turns unclean during a run and clean again: a mark appears on a live cell's word
// before generation 4 and goes before generation 8, and words with stray bits come and go near
// the row ends and the border rows. Every generation stays the tables'.
void MarkWord(StepState& state, int word, unsigned bits) {
    std::uint16_t cells;
    std::memcpy(&cells, state.bank + 2 * word, sizeof cells);
    cells = static_cast<std::uint16_t>(cells | bits);
    std::memcpy(state.bank + 2 * word, &cells, sizeof cells);
    state.work[word] = static_cast<std::uint16_t>(state.work[word] | bits);
}

void CleanWords(StepState& state) {
    for (int w = 0; w < GridWords; ++w) {
        std::uint16_t cells;
        std::memcpy(&cells, state.bank + 2 * w, sizeof cells);
        cells &= LiveBits;
        std::memcpy(state.bank + 2 * w, &cells, sizeof cells);
        state.work[w] &= LiveBits;
    }
}

TEST_P(PathAgainstTablesTest, FieldThatTurnsUncleanDuringARun) {
    const BeforeGeneration marks = [](StepState& state, int g) {
        switch (g) {
        case 4:
            MarkWord(state, 50 * WordsPerRow + 20, MarkBits);
            break;
        case 8:
        case 14:
            CleanWords(state);
            break;
        case 11:
            MarkWord(state, WordsPerRow - 1, 0x0004);         // row 0's last word
            MarkWord(state, 97 * WordsPerRow - 1, 0x0400);    // row 96's last word
            MarkWord(state, GridWords - WordsPerRow, 0x0003); // row 99's first word
            break;
        default:
            break;
        }
    };
    for (const unsigned seed : {31u, 32u}) {
        const StepState start = StartFrom(reference::RandomField(seed, 0.4), seed);
        for (const StepVariant v : AllStepVariants) {
            EXPECT_EQ(Compare(v, start, 18, marks), "") << NameOf(v) << ", seed " << seed;
        }
    }
}

// Groups of generations as the run loop runs them, their planes kept between groups, on clean
// fields; and with what an edit or a menu leaves between two runs: a mark (the field unclean in
// the middle of a run of kept planes, and clean again later), a menu's text drawn into the screen
// (beside WorkGrid's field for the buffered step, in the field for the others), and a field
// cleared.
TEST_P(PathAgainstTablesTest, GroupsWithTheirPlanesKept) {
    struct Event {
        const char* name;
        BeforeGroup before;
    };
    const Event events[] = {
        {"nothing", NothingBeforeGroup},
        {"a mark, then cleaned",
         [](StepState& state, int group) {
             if (group == 3) {
                 MarkWord(state, 50 * WordsPerRow + 20, MarkBits);
             } else if (group == 6) {
                 CleanWords(state);
             }
             return group == 3 || group == 6;
         }},
        {"a menu's text",
         [](StepState& state, int group) {
             if (group != 4) {
                 return false;
             }
             for (int b = 30 * 80 + 8; b < 38 * 80; b += 80) {
                 std::memset(state.bank + b, 0x3C, 24);
             }
             return true;
         }},
        {"cleared",
         [](StepState& state, int group) {
             if (group != 5) {
                 return false;
             }
             std::memset(state.bank, 0, sizeof state.bank);
             std::memset(state.work, 0, sizeof state.work);
             return true;
         }},
    };
    struct Field {
        const char* name;
        StepState start;
        int groups;
    };
    const Field starts[] = {
        {"random field, 30 % live", StartFrom(reference::RandomField(51, 0.3), 51), 12},
        {"speed-test field", SpeedTestField(), 100},
        {"border cells", BorderField(), 8},
        {"all live", AllLiveField(), 8},
    };
    for (const Field& f : starts) {
        for (const Event& e : events) {
            for (const StepVariant v : AllStepVariants) {
                EXPECT_EQ(CompareGroups(v, f.start, f.groups, e.before), "")
                    << NameOf(v) << ", " << f.name << ", " << e.name;
            }
        }
    }
}

// The step variants take the bit-sliced step where the field is clean, which leaves TripleSums
// alone, and the tables' step where it is not; so the comparisons above compare both.
TEST_P(PathAgainstTablesTest, BitSlicedWhereClean) {
    for (const StepVariant v : {StepVariant::Buffered, StepVariant::Direct}) {
        for (const bool clean : {true, false}) {
            StepState start = StartFrom(reference::RandomField(41, 0.3), 41);
            if (!clean) {
                MarkWord(start, 60 * WordsPerRow + 3, MarkBits);
            }
            Put(start);
            RunGeneration(Kernels(), v);
            const bool sums_kept = std::memcmp(TripleSums, start.sums, sizeof start.sums) == 0;
            EXPECT_EQ(sums_kept, clean) << NameOf(v) << (clean ? ", clean" : ", unclean");
        }
    }
}

// A RuleTable whose two nibbles do not each follow one index nibble: the slices of the AVX2 and
// WebAssembly SIMD paths cannot express it, so those paths must give way to the scalar one;
// others look it up whole. It is no longer Life's rule either, so no path takes the bit-sliced
// step.
TEST_P(PathAgainstTablesTest, RuleTableThatDoesNotSplitIntoNibbles) {
    RuleTable[0x33] = 0x08; // the high nibble 3 would give 80h elsewhere
    Prepare();
    const bool sliced = GetParam().path == StepPath::Avx2 || GetParam().path == StepPath::WasmSimd;
    EXPECT_EQ(StepPathTakesTables(GetParam().path), !sliced);
    if (sliced && !GetParam().emulated) {
        EXPECT_EQ(ActiveStepPath(), StepPath::Scalar);
    }
    if (sliced) {
        return; // the scalar kernels stand in: nothing left to compare
    }
    // Births in two neighbouring cells of one byte (index 33h) are common in a field this dense.
    const StepState start = StartFrom(reference::RandomField(21, 0.35), 21);
    for (const StepVariant v : AllStepVariants) {
        EXPECT_EQ(Compare(v, start, 10), "") << NameOf(v);
    }
}

// The emulated kernels are no path of the program: they take the check by their kernels.
TEST_P(PathAgainstTablesTest, SelfCheckPassesAndPutsTheArraysBack) {
    const StepState before = StartUpField();
    Put(before);
    EXPECT_TRUE(GetParam().emulated ? KernelsPassSelfCheck(Kernels())
                                    : StepPathPassesSelfCheck(GetParam().path));
    EXPECT_EQ(FirstDifference(before, Capture()), "");
}

// Kernels that part from the scalar path in one variant fail the check, and the arrays come back
// all the same.
void StepNothing() {}
bool StepNothingInPlanes(StepVariant, int) {
    return true;
}

TEST(SelfCheck, KernelsThatDifferInOneVariantFail) {
    BuildTables();
    StepKernels broken[] = {ScalarStepKernels, ScalarStepKernels, ScalarStepKernels,
                            ScalarStepKernels};
    broken[0].step_buffered = StepNothing;
    broken[1].step_direct = StepNothing;
    broken[2].word_vertical_pass = StepNothing;
    broken[3].generations_in_planes = StepNothingInPlanes;
    EXPECT_TRUE(KernelsPassSelfCheck(ScalarStepKernels));
    for (const StepKernels& kernels : broken) {
        const StepState before = StartUpField();
        Put(before);
        EXPECT_FALSE(KernelsPassSelfCheck(kernels)) << &kernels - broken;
        EXPECT_EQ(FirstDifference(before, Capture()), "") << &kernels - broken;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PathAgainstTablesTest,
                         ::testing::Values(ScalarCase, Avx2Case, Avx512Case, EmulatedAvx512Case,
                                           EmulatedWasmSimdCase),
                         PathName);

// Every path, the scalar one included.
class AnyPathTest : public StepPathTest {};

// Text pixels and marks left in the field (as after Quit): any outcome is fine as long as the
// step stays inside its tables and writes clean words only, and only where it writes.
TEST_P(AnyPathTest, UncleanFieldGivesCleanWords) {
    struct Range {
        StepVariant variant;
        int first_word, end_word;
    };
    const Range ranges[] = {
        {StepVariant::Buffered, WordsPerRow, 97 * WordsPerRow},
        {StepVariant::Direct, WordsPerRow, 97 * WordsPerRow},
        {StepVariant::WordAtATime, WordsPerRow, 99 * WordsPerRow},
    };
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const Range& r : ranges) {
        for (int round = 0; round < 4; ++round) {
            for (std::uint8_t& b : ScreenBuffer) {
                b = static_cast<std::uint8_t>(byte(random));
            }
            auto* work_bytes = reinterpret_cast<std::uint8_t*>(WorkGrid);
            for (std::size_t b = 0; b < sizeof WorkGrid; ++b) {
                work_bytes[b] = static_cast<std::uint8_t>(byte(random));
            }
            std::uint8_t screen_before[ScreenBufferBytes];
            std::uint16_t work_before[GridWords];
            std::memcpy(screen_before, ScreenBuffer, sizeof screen_before);
            std::memcpy(work_before, WorkGrid, sizeof work_before);

            for (int g = 0; g < 3; ++g) {
                RunGeneration(Kernels(), r.variant);
            }
            const bool buffered = r.variant == StepVariant::Buffered;
            for (int w = 0; w < static_cast<int>(ScreenBufferBytes / 2); ++w) {
                const bool written = w >= r.first_word && w < r.end_word;
                const std::uint16_t word = ReadScreenWord(static_cast<std::size_t>(w));
                std::uint16_t old;
                std::memcpy(&old, screen_before + 2 * w, sizeof old);
                if (written) {
                    ASSERT_EQ(word & ~LiveBits, 0u) << NameOf(r.variant) << ", word " << w;
                } else {
                    ASSERT_EQ(word, old) << NameOf(r.variant) << " wrote word " << w;
                }
                if (w < GridWords) {
                    ASSERT_EQ(WorkGrid[w], written && buffered ? word : work_before[w])
                        << NameOf(r.variant) << ", WorkGrid word " << w;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, AnyPathTest,
                         ::testing::Values(ScalarCase, Avx2Case, Avx512Case, EmulatedAvx512Case,
                                           EmulatedWasmSimdCase),
                         PathName);

// The scalar path's own horizontal pass forms its indices from the neighbouring words and falls
// back on the chain where a word is not clean: its TripleSums are the chain's on every field.
// SumTable[I] = I shows the index itself.
TEST(ScalarPath, HorizontalPassIsTheChain) {
    BuildTables();
    ASSERT_TRUE(ForceStepPath(StepPath::Scalar));
    for (unsigned i = 0; i < 1024; ++i) {
        SumTable[i] = static_cast<std::uint16_t>(i);
    }
    ChooseStepPath();
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 6; ++round) {
        if (round % 2 == 0) {
            fields::LoadField(reference::RandomField(static_cast<unsigned>(round), 0.5));
        } else {
            for (std::uint8_t& b : ScreenBuffer) {
                b = static_cast<std::uint8_t>(byte(random));
            }
        }
        const StepState start = StartFromScreen(static_cast<unsigned>(round));
        struct Pass {
            StepVariant variant;
            void (*chain)(const std::uint8_t*);
            int sums; // TripleSums[0] to [sums - 1] come from the pass
        };
        for (const Pass& pass :
             {Pass{StepVariant::Direct, ChainHorizontalPassOfStep, StepLastSourceWord},
              Pass{StepVariant::WordAtATime, ChainHorizontalPassOfWord, WordLastSourceWord}}) {
            Put(start);
            pass.chain(ScreenBuffer);
            std::uint16_t chain[GridWords];
            std::memcpy(chain, TripleSums, sizeof chain);
            Put(start);
            RunGeneration(pass.variant);
            for (int k = 0; k < pass.sums; ++k) {
                ASSERT_EQ(TripleSums[k], chain[k])
                    << NameOf(pass.variant) << ", round " << round << ", word " << k;
            }
        }
    }
    ClearForcedStepPath();
    BuildTables();
}

// The program's entry points run the fastest path the processor has; a path it lacks cannot be
// forced.
TEST(StepPathChoice, FastestAvailablePath) {
    BuildTables();
    const StepPath fastest = StepPathAvailable(StepPath::Avx512) ? StepPath::Avx512
                             : StepPathAvailable(StepPath::Avx2) ? StepPath::Avx2
                                                                 : StepPath::Scalar;
    EXPECT_EQ(ActiveStepPath(), fastest);
    for (const StepPath path :
         {StepPath::Scalar, StepPath::Avx2, StepPath::Avx512, StepPath::WasmSimd}) {
        const bool available = StepPathAvailable(path);
        EXPECT_EQ(ForceStepPath(path), available) << NameOf(path);
        EXPECT_EQ(ActiveStepPath(), available ? path : StepPath::Scalar) << NameOf(path);
        ForceStepPath(StepPath::Scalar);
    }
    ClearForcedStepPath();
    EXPECT_EQ(ActiveStepPath(), fastest);
}

} // namespace
