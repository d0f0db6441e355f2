/*
 * Checks the Life engine at three levels: its lookup tables against formulas worked out here, its
 * steps on small hand-written cell sets, and long runs against a per-cell reference model. The
 * field lives in global buffers, so a test that steps first loads its own field, then runs
 * generations and reads the result back from the screen. Two border rules are in play: the
 * word-at-a-time step recomputes rows 97 and 98, while the Step topology holds them fixed, so
 * expectations depend on the variant. Which copy of the field a step works on, WorkGrid or the
 * screen, is tested too.
 */
#include "engine/generation.h"

#include "engine/grid.h"
#include "engine/step_paths.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/fields.h"
#include "tests/support/reference_life.h"
#include "tests/support/scenario.h"
#include "ui/program.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using fields::Generate;
using fields::NameOf;
using reference::Field;
using reference::Topology;
using scenario::CellSet;

// Picks the border rule the reference model must follow. Anything but WordAtATime falls under
// Step, so a new variant with borders of its own needs a case here, or it would be held to the
// wrong model.
Topology TopologyOf(StepVariant v) {
    return v == StepVariant::WordAtATime ? Topology::WordAtATime : Topology::Step;
}

// WordAtATime is left out because its results near the bottom rows differ; these two can share one
// list of expected cells.
constexpr StepVariant ModeVariants[] = {StepVariant::Buffered, StepVariant::Direct};

// Clears first, so nothing of the previous case or variant survives. Columns up to 159 and rows up
// to 99 fit the byte casts; a coordinate past 255 would wrap silently.
void Load(const CellSet& cells) {
    ClearGrid();
    for (const auto& [x, y] : cells) {
        SetCell(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    }
}

// Being a set, the result compares equal whatever order a case lists its cells in.
CellSet LiveCells() {
    return scenario::LiveCells(scenario::EvenBank());
}

// The cells in which two fields differ, the first few of them, as "(x, y)(x, y)...".
std::string Differences(const Field& expected, const Field& actual) {
    std::ostringstream text;
    int shown = 0;
    // Both loops test the count, so the scan ends for good at the eighth difference. Equal fields
    // give an empty string. SpeedTestPattern compares this text literally, so its format matters
    // beyond the failure messages.
    for (int y = 0; y < GridRows && shown < 8; ++y) {
        for (int x = 0; x < GridColumns && shown < 8; ++x) {
            if (expected.At(x, y) != actual.At(x, y)) {
                text << "(" << x << ", " << y << ")";
                ++shown;
            }
        }
    }
    return text.str();
}

bool WorkGridMatchesScreen() {
    return std::memcmp(WorkGrid, ScreenBuffer, EvenBankBytes) == 0;
}

class GenerationTest : public ::testing::Test {
  protected:
    // BufferedMode is a global that outlives a test, so it is set here and again in TearDown;
    // ClosingGenerationsFollowBufferedMode ends with it false.
    void SetUp() override {
        fields::BuildTables();
        BufferedMode = true;
        ClearGrid();
    }
    void TearDown() override { BufferedMode = true; }
};

// Index layout, bit of I:  9   8   7   6   5   4   3   2   1   0
//                          L   c0  c1  n0  n2  c2  c3  n1  n3  -
struct Neighbourhood {
    // Each member is 0 or 1: the cell left of the current word, the word's four cells from left to
    // right, and the four cells of the word after it.
    int left, c[4], n[4];
};

// The shifts follow the layout above, where c and n are interleaved in pairs. For example, 1C0h
// has bits 8, 7 and 6 set, which gives c0 = c1 = n0 = 1 and all else 0.
Neighbourhood Decode(unsigned i) {
    const auto bit = [i](unsigned b) { return static_cast<int>((i >> b) & 1u); };
    return {bit(9), {bit(8), bit(7), bit(4), bit(3)}, {bit(6), bit(2), bit(5), bit(1)}};
}

// Walks all 1024 indexes. Bit 0 plays no part in the formulas, so entries that differ only in that
// bit must be equal.
TEST_F(GenerationTest, TablesMatchReferenceFormulas) {
    for (unsigned i = 0; i < 1024; ++i) {
        const Neighbourhood h = Decode(i);
        // Six cells in a row are enough for four counts, each of a cell with its left and right
        // neighbours. For 1C0h the strip is 0 1 1 0 0 1 and the counts are 2, 2, 1, 1, stored as
        // 1122h: the first two cells go into the low byte.
        const int strip[6] = {h.left, h.c[0], h.c[1], h.c[2], h.c[3], h.n[0]};
        unsigned sums = 0;
        for (int k = 0; k < 4; ++k) {
            const int count = strip[k] + strip[k + 1] + strip[k + 2];
            sums |= static_cast<unsigned>(count) << NibbleShift[k];
        }
        ASSERT_EQ(SumTable[i], sums) << "SumTable index " << std::hex << i;

        // The incoming word moves into the current position, c3 becomes the left neighbour.
        const unsigned next =
            static_cast<unsigned>(h.c[3]) << 9 | static_cast<unsigned>(h.n[0]) << 8 |
            static_cast<unsigned>(h.n[1]) << 7 | static_cast<unsigned>(h.n[2]) << 4 |
            static_cast<unsigned>(h.n[3]) << 3;
        // The table holds twice the next index, with the bits of the following word still clear.
        // For 066h all four n bits are set, so next is 198h and the entry 330h.
        ASSERT_EQ(CarryTable[i], 2 * next) << "CarryTable index " << std::hex << i;
    }
    // Every nibble value arises from some old state and 3 x 3 count; all of them must agree
    // with Life on the new state.
    for (unsigned b = 0; b < 256; ++b) {
        // One table byte serves two cells, and each half must depend on its own nibble alone.
        for (const int half : {0, 1}) {
            const unsigned nibble = half == 0 ? b & 0x0Fu : b >> 4;
            const unsigned out = half == 0 ? RuleTable[b] & 0x0Fu : RuleTable[b] >> 4;
            ASSERT_TRUE(out == 0 || out == 8) << "RuleTable index " << std::hex << b;
            for (const unsigned old : {0u, 8u}) {
                // The count includes the cell itself, so a live cell starts at 1.
                for (unsigned count = old == 8 ? 1 : 0; count <= 9; ++count) {
                    // The lookup nibble is count XOR old state. A live cell with count 3 gives Bh,
                    // has two neighbours and survives; a dead one with count 3 gives 3 and is
                    // born. Live counts 8 and 9 fold onto nibbles 0 and 1, which is harmless as
                    // both old states end up dead.
                    if ((count ^ old) != nibble) {
                        continue;
                    }
                    const unsigned neighbours = old == 8 ? count - 1 : count;
                    const bool lives = neighbours == 3 || (old == 8 && neighbours == 2);
                    ASSERT_EQ(out, lives ? 8u : 0u) << "RuleTable index " << std::hex << b
                                                    << ", old " << old << ", count " << count;
                }
            }
        }
    }
}

// Fixed values guard against an error shared by the tables and the formulas of the test above.
TEST_F(GenerationTest, TableValues) {
    struct Case {
        const char* name;
        unsigned actual, expected;
    };
    // clang-format off
    const Case cases[] = {
        {"SumTable[3D8h]",   SumTable[0x3D8],   0x3333},
        {"SumTable[3FFh]",   SumTable[0x3FF],   0x3333},
        {"SumTable[100h]",   SumTable[0x100],   0x0011},
        {"SumTable[1C0h]",   SumTable[0x1C0],   0x1122},
        {"CarryTable[066h]", CarryTable[0x066], 0x0330},
        {"CarryTable[3FFh]", CarryTable[0x3FF], 0x0730},
        {"RuleTable[3Bh]",   RuleTable[0x3B],   0x88},
        {"RuleTable[C3h]",   RuleTable[0xC3],   0x88},
        {"RuleTable[CCh]",   RuleTable[0xCC],   0x88},
        {"RuleTable[0Ch]",   RuleTable[0x0C],   0x08},
        {"RuleTable[B0h]",   RuleTable[0xB0],   0x80},
        {"RuleTable[2Ah]",   RuleTable[0x2A],   0x00},
        {"RuleTable[99h]",   RuleTable[0x99],   0x00},
        {"RuleTable[44h]",   RuleTable[0x44],   0x00},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

TEST_F(GenerationTest, HorizontalPassCountsTriples) {
    for (const StepVariant v : AllStepVariants) {
        Load(CellSet{{4, 0}, {5, 0}, {6, 0}});
        // Pins down the cell order in a word: cells 4 and 5 fill the low byte, 6 and 7 the high
        // byte, the left cell in the upper nibble.
        ASSERT_EQ(ReadScreenWord(1), 0x8088);
        if (v == StepVariant::WordAtATime) {
            WordHorizontalPass();
        } else {
            // The tables' step: its vertical pass leaves TripleSums as its horizontal pass wrote
            // them (the bit-sliced step keeps its sums to itself).
            RunGeneration(TableStepKernels, v);
        }
        // Cell 3 touches cell 4, so word 0 holds a single 1 in its last cell. In word 1, cells 4
        // to 7 count 2, 3, 2, 1, which reads 2123h with the low byte first.
        EXPECT_EQ(TripleSums[0], 0x0100) << NameOf(v);
        EXPECT_EQ(TripleSums[1], 0x2123) << NameOf(v);
        EXPECT_EQ(TripleSums[2], 0x0000) << NameOf(v);
    }
}

struct GenerationCase {
    const char* name;
    CellSet before;
    int generations;
    CellSet after;
};

// Reloads before every case, so cases do not depend on their order. The copy check after each case
// depends on the variant.
void CheckCases(const GenerationCase* cases, std::size_t count, StepVariant v) {
    for (std::size_t k = 0; k < count; ++k) {
        const GenerationCase& c = cases[k];
        Load(c.before);
        Generate(v, c.generations);
        EXPECT_EQ(LiveCells(), c.after) << NameOf(v) << ": " << c.name;
        if (v == StepVariant::Buffered) {
            EXPECT_TRUE(WorkGridMatchesScreen()) << NameOf(v) << ": " << c.name;
        } else {
            // The screen has moved on by now, so WorkGrid is held against SavedScreen instead.
            EXPECT_EQ(std::memcmp(WorkGrid, SavedScreen, sizeof WorkGrid), 0)
                << NameOf(v) << " must leave WorkGrid alone: " << c.name;
        }
    }
}

TEST_F(GenerationTest, StepGenerations) {
    const CellSet blinker = {{50, 40}, {51, 40}, {52, 40}};
    // Cells run on from the end of one row to the start of the next: (0, 11) directly follows
    // (159, 10), so these three form a blinker centred on (159, 10).
    const CellSet row_end = {{158, 10}, {159, 10}, {0, 11}};
    const CellSet on_row_97 = {{50, 97}, {51, 97}, {52, 97}};
    const CellSet on_row_0 = {{50, 0}, {51, 0}, {52, 0}};
    const CellSet bottom_rows = {{10, 98}, {11, 98}, {12, 98}, {12, 99}, {0, 99}, {159, 99}};
    // In the row 98 case, (159, 96) survives on two neighbours, (158, 96) and, through the row
    // wrap, (0, 98). Without that wrap it would have one and die.
    const GenerationCase cases[] = {
        {"blinker, one", blinker, 1, {{51, 39}, {51, 40}, {51, 41}}},
        {"blinker, two", blinker, 2, blinker},
        {"glider",
         {{11, 20}, {12, 21}, {10, 22}, {11, 22}, {12, 22}},
         4,
         {{12, 21}, {13, 22}, {11, 23}, {12, 23}, {13, 23}}},
        {"blinker across the row end, one", row_end, 1, {{159, 9}, {159, 10}, {159, 11}}},
        {"blinker across the row end, two", row_end, 2, row_end},
        {"row 97 is a fixed border", on_row_97, 1, {{50, 97}, {51, 97}, {52, 97}, {51, 96}}},
        {"row 0 is a fixed border", on_row_0, 1, {{50, 0}, {51, 0}, {52, 0}, {51, 1}}},
        {"cells 0 to 3 count as dead", {{0, 0}, {1, 0}, {2, 0}}, 1, {{0, 0}, {1, 0}, {2, 0}}},
        {"(0, 98) is the one neighbour in row 98",
         {{158, 96}, {159, 96}, {0, 98}},
         1,
         {{159, 96}, {0, 98}}},
        {"empty field", {}, 3, {}},
        {"rows 98 and 99 never change", bottom_rows, 3, bottom_rows},
    };
    for (const StepVariant v : ModeVariants) {
        CheckCases(cases, std::size(cases), v);
    }
}

TEST_F(GenerationTest, WordAtATimeGenerations) {
    const CellSet on_row_97 = {{50, 97}, {51, 97}, {52, 97}};
    // These two triples differ only in position. The left one gives birth at (151, 98); the right
    // one would do so at (156, 98), but that cell lies in the last word of the row.
    const CellSet left_on_99 = {{150, 99}, {151, 99}, {152, 99}};
    const CellSet right_on_99 = {{155, 99}, {156, 99}, {157, 99}};
    CellSet left_born = left_on_99;
    left_born.insert({151, 98});
    const GenerationCase cases[] = {
        {"row 97 oscillates, one", on_row_97, 1, {{51, 96}, {51, 97}, {51, 98}}},
        {"row 97 oscillates, two", on_row_97, 2, on_row_97},
        {"row 99 is not recomputed", {{50, 98}, {51, 98}, {52, 98}}, 1, {{51, 97}, {51, 98}}},
        {"row 99 counts for row 98", left_on_99, 1, left_born},
        {"the last word of row 98 sees nothing below", right_on_99, 1, right_on_99},
    };
    CheckCases(cases, std::size(cases), StepVariant::WordAtATime);
}

TEST_F(GenerationTest, WordAtATimeEqualsDirectAboveRow96) {
    Field field = reference::RandomField(7, 0.3);
    // With rows 96 and below empty, row 97 has no live neighbours in this one generation, so the
    // differing border rules cannot show. A second generation could already carry cells from row
    // 96 into it.
    for (int n = 96 * reference::Columns; n < reference::Cells; ++n) {
        field.live[static_cast<std::size_t>(n)] = 0;
    }
    fields::LoadField(field);
    StepDirect();
    const Field direct = reference::ReadScreen();
    fields::LoadField(field);
    RunGeneration(StepVariant::WordAtATime);
    const Field word = reference::ReadScreen();
    EXPECT_EQ(word, direct) << Differences(direct, word);
}

TEST_F(GenerationTest, StartUpFieldPopulation) {
    struct Checkpoint {
        int generation, live;
    };
    const Checkpoint checkpoints[] = {{1, 17},  {2, 15},    {3, 17},    {10, 23},
                                      {30, 75}, {100, 193}, {300, 221}, {1000, 222}};
    for (const StepVariant v : ModeVariants) {
        fields::StampStartUpField();
        int done = 0;
        for (const Checkpoint& c : checkpoints) {
            // Checkpoints count from the stamped field, so only the difference is run: 7
            // generations from 3 to 10. They must stay in ascending order.
            Generate(v, c.generation - done);
            done = c.generation;
            EXPECT_EQ(reference::Population(reference::ReadScreen()), c.live)
                << NameOf(v) << ", generation " << c.generation;
        }
    }
}

TEST_F(GenerationTest, SpeedTestPattern) {
    constexpr std::size_t Generations = 1000;
    // Index g holds the field after g generations; index 0 stays unused, which lets 0 mean "no
    // difference yet" below.
    std::vector<Field> direct(Generations + 1);
    StampSpeedTestField();
    for (std::size_t g = 1; g <= Generations; ++g) {
        StepDirect();
        direct[g] = reference::ReadScreen();
    }
    EXPECT_EQ(reference::Population(direct[Generations]), 438);

    StampSpeedTestField();
    for (std::size_t g = 1; g <= Generations; ++g) {
        StepBuffered();
        const Field field = reference::ReadScreen();
        ASSERT_EQ(field, direct[g]) << "generation " << g << ": " << Differences(direct[g], field);
    }

    StampSpeedTestField();
    std::size_t first_difference = 0;
    for (std::size_t g = 1; g <= Generations; ++g) {
        RunGeneration(StepVariant::WordAtATime);
        const Field field = reference::ReadScreen();
        if (first_difference == 0 && field != direct[g]) {
            first_difference = g;
            // Only the first parting is compared cell by cell: one cell in row 97, which the
            // direct step never recomputes. After that the runs may differ, and just the final
            // population is checked.
            EXPECT_EQ(Differences(direct[g], field), "(75, 97)") << "generation " << g;
        }
    }
    EXPECT_EQ(first_difference, 265u);
    EXPECT_EQ(reference::Population(reference::ReadScreen()), 438);
}

// The table-driven steps against the per-cell model, generation by generation, on random
// fields that put live cells into every border row and into cells 0 to 3.
TEST_F(GenerationTest, MatchesPerCellModel) {
    constexpr int Generations = 300;
    for (const unsigned seed : {1u, 2u, 3u}) {
        for (const Topology topology : {Topology::Step, Topology::WordAtATime}) {
            std::vector<Field> model(Generations + 1);
            model[0] = reference::RandomField(seed, 0.3);
            for (std::size_t g = 1; g <= Generations; ++g) {
                model[g] = reference::Next(model[g - 1], topology);
            }
            // An empty field would match trivially, so the model must still have live cells at the
            // end.
            EXPECT_GT(reference::Population(model[Generations]), 0) << "the field died out";

            for (const StepVariant v : AllStepVariants) {
                if (TopologyOf(v) != topology) {
                    continue;
                }
                fields::LoadField(model[0]);
                for (std::size_t g = 1; g <= Generations; ++g) {
                    RunGeneration(v);
                    const Field field = reference::ReadScreen();
                    ASSERT_EQ(field, model[g]) << NameOf(v) << ", seed " << seed << ", generation "
                                               << g << ": " << Differences(model[g], field);
                    if (v == StepVariant::Buffered) {
                        ASSERT_TRUE(WorkGridMatchesScreen())
                            << "seed " << seed << ", generation " << g;
                    }
                }
            }
        }
    }
}

// The buffered step works on WorkGrid alone, the direct one on the screen alone.
TEST_F(GenerationTest, VariantsReadTheirOwnCopy) {
    const CellSet blinker = {{50, 40}, {51, 40}, {52, 40}};
    const CellSet glider = {{11, 20}, {12, 21}, {10, 22}, {11, 22}, {12, 22}};
    Load(glider);
    const Field glider_field = reference::ReadScreen();

    Load(blinker); // WorkGrid holds the blinker, the screen is made to show the glider
    // Must come after Load, which sets the screen as well. With a different pattern in each copy,
    // the result shows which one the step read.
    reference::WriteScreen(glider_field);
    StepBuffered();
    EXPECT_EQ(LiveCells(), (CellSet{{51, 39}, {51, 40}, {51, 41}}));
    EXPECT_TRUE(WorkGridMatchesScreen());

    Load(blinker);
    reference::WriteScreen(glider_field);
    StepDirect();
    EXPECT_EQ(reference::ReadScreen(), reference::Next(glider_field, Topology::Step));
    EXPECT_EQ(std::memcmp(WorkGrid, SavedScreen, sizeof WorkGrid), 0);
}

TEST_F(GenerationTest, ClosingGenerationsFollowBufferedMode) {
    const CellSet glider = {{11, 20}, {12, 21}, {10, 22}, {11, 22}, {12, 22}};
    Load(glider);
    Field expected = reference::ReadScreen();
    // 30 generations are what RunClosingGenerations must amount to. A glider has moved on by then,
    // so in direct mode WorkGrid and screen differ; a blinker would be back at its start and hide
    // that.
    for (int g = 0; g < 30; ++g) {
        expected = reference::Next(expected, Topology::Step);
    }
    for (const bool buffered : {true, false}) {
        Load(glider);
        BufferedMode = buffered;
        RunClosingGenerations([] {});
        const Field field = reference::ReadScreen();
        EXPECT_EQ(field, expected)
            << "buffered " << buffered << ": " << Differences(expected, field);
        EXPECT_EQ(WorkGridMatchesScreen(), buffered) << "buffered " << buffered;
    }
}

} // namespace
