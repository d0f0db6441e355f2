// The vector paths of the generation step against the scalar path, generation by generation,
// and the choice between the paths.

#include "engine/step_paths.h"

#include "engine/generation.h"
#include "engine/grid.h"
#include "platform/screen_buffer.h"
#include "tests/support/fields.h"
#include "tests/support/reference_life.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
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

// The first difference as "<array> word <k>: <expected> / <actual>", or empty.
std::string FirstDifference(const StepState& expected, const StepState& actual) {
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
        if (expected.sums[k] != actual.sums[k]) {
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
    fields::StampSpeedTestField();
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

// `generations` generations of `v` from `start`, once on the scalar path and once on `path`,
// in step: the first difference, with its generation, or empty.
std::string CompareWithScalar(StepPath path, StepVariant v, const StepState& start,
                              int generations) {
    StepState scalar = start;
    StepState vector = start;
    for (int g = 1; g <= generations; ++g) {
        Put(scalar);
        ForceStepPath(StepPath::Scalar);
        RunGeneration(v);
        scalar = Capture();

        Put(vector);
        ForceStepPath(path);
        RunGeneration(v);
        vector = Capture();

        const std::string difference = FirstDifference(scalar, vector);
        if (!difference.empty()) {
            return "generation " + std::to_string(g) + ", " + difference;
        }
    }
    return "";
}

std::string PathName(const ::testing::TestParamInfo<StepPath>& info) {
    return NameOf(info.param);
}

class StepPathTest : public ::testing::TestWithParam<StepPath> {
  protected:
    void SetUp() override {
        BuildTables();
        if (!StepPathAvailable(GetParam())) {
            GTEST_SKIP() << NameOf(GetParam()) << " is not available on this processor";
        }
    }
    void TearDown() override {
        ClearForcedStepPath();
        BuildTables(); // some tests change a table
    }
};

// The vector paths: each against the scalar path.
class VectorPathTest : public StepPathTest {};

TEST_P(VectorPathTest, SameAsScalarGenerationByGeneration) {
    ASSERT_TRUE(ForceStepPath(GetParam()));
    ASSERT_EQ(ActiveStepPath(), GetParam()) << "the tables as built must suit every path";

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
            EXPECT_EQ(CompareWithScalar(GetParam(), v, c.start, c.generations), "")
                << NameOf(v) << ", " << c.name;
        }
    }
}

// With SumTable[I] = I, TripleSums holds the indices themselves: the vector paths must form
// exactly the index that the scalar pass carries, including the bits that the real SumTable
// ignores, and look it up in the table as it stands.
TEST_P(VectorPathTest, FormsTheScalarIndex) {
    for (unsigned i = 0; i < 1024; ++i) {
        SumTable[i] = static_cast<std::uint16_t>(i);
    }
    for (const unsigned seed : {11u, 12u, 13u}) {
        const StepState start = StartFrom(reference::RandomField(seed, 0.5), seed);
        for (const StepVariant v : AllStepVariants) {
            EXPECT_EQ(CompareWithScalar(GetParam(), v, start, 3), "")
                << NameOf(v) << ", seed " << seed;
        }
    }
}

// A RuleTable whose two nibbles do not each follow one index nibble: the AVX2 path's slices
// cannot express it, so that path must give way to the scalar one; others look it up whole.
TEST_P(VectorPathTest, RuleTableThatDoesNotSplitIntoNibbles) {
    RuleTable[0x33] = 0x08; // the high nibble 3 would give 80h elsewhere
    ASSERT_TRUE(ForceStepPath(GetParam()));
    if (GetParam() == StepPath::Avx2) {
        EXPECT_EQ(ActiveStepPath(), StepPath::Scalar);
    }
    // Births in two neighbouring cells of one byte (index 33h) are common in a field this dense.
    const StepState start = StartFrom(reference::RandomField(21, 0.35), 21);
    for (const StepVariant v : AllStepVariants) {
        EXPECT_EQ(CompareWithScalar(GetParam(), v, start, 10), "") << NameOf(v);
    }
}

TEST_P(VectorPathTest, SelfCheckPassesAndPutsTheArraysBack) {
    const StepState before = StartUpField();
    Put(before);
    EXPECT_TRUE(StepPathPassesSelfCheck(GetParam()));
    EXPECT_EQ(FirstDifference(before, Capture()), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, VectorPathTest, ::testing::Values(StepPath::Avx2, StepPath::Avx512),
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
    ASSERT_TRUE(ForceStepPath(GetParam()));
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
                RunGeneration(r.variant);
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
                         ::testing::Values(StepPath::Scalar, StepPath::Avx2, StepPath::Avx512),
                         PathName);

// The program's entry points run the fastest path the processor has; a path it lacks cannot be
// forced.
TEST(StepPathChoice, FastestAvailablePath) {
    BuildTables();
    const StepPath fastest = StepPathAvailable(StepPath::Avx512) ? StepPath::Avx512
                             : StepPathAvailable(StepPath::Avx2) ? StepPath::Avx2
                                                                 : StepPath::Scalar;
    EXPECT_EQ(ActiveStepPath(), fastest);
    for (const StepPath path : {StepPath::Scalar, StepPath::Avx2, StepPath::Avx512}) {
        const bool available = StepPathAvailable(path);
        EXPECT_EQ(ForceStepPath(path), available) << NameOf(path);
        EXPECT_EQ(ActiveStepPath(), available ? path : StepPath::Scalar) << NameOf(path);
        ForceStepPath(StepPath::Scalar);
    }
    ClearForcedStepPath();
    EXPECT_EQ(ActiveStepPath(), fastest);
}

} // namespace
