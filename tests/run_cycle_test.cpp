// The run loop's replay of a field that repeats itself: group by group the screen is what
// computing gives, and once the run ends WorkGrid and TripleSums are too; the period found is
// the field's own, and whatever ends the run ends the replay.

#include "platform/desktop/desktop.h"
#include "platform/pc/bios.h"
#include "tests/support/fields.h"
#include "tests/support/reference_life.h"
#include "tests/support/scenario.h"
#include "ui/run_cycle.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bank = std::array<std::uint8_t, EvenBankBytes>;

Bank EvenBankBytesNow() {
    Bank bank;
    std::memcpy(bank.data(), ScreenBuffer, EvenBankBytes);
    return bank;
}

// The whole state that a run leaves: the even bank, WorkGrid and TripleSums.
struct State {
    Bank bank;
    scenario::Field work;
    scenario::Field sums;
    bool operator==(const State&) const = default;
};

State StateNow() {
    return {EvenBankBytesNow(), scenario::CopyOf(WorkGrid), scenario::CopyOf(TripleSums)};
}

// A pattern of the collection, its top left cell at (x, y): the .LIF offsets, one cell a line
// after the description.
void AddCollectionPattern(reference::Field& field, const char* name, int x, int y) {
    std::ifstream in(std::string(VIVARIX_SOURCE_DIR) + "/patterns/collection/" + name);
    ASSERT_TRUE(in) << name;
    std::string line;
    std::getline(in, line);
    for (int dx = 0, dy = 0; in >> dx >> dy;) {
        field.Set(x + dx, y + dy);
    }
}

reference::Field Blinker() {
    reference::Field field;
    field.Set(50, 40);
    field.Set(51, 40);
    field.Set(52, 40);
    return field;
}

reference::Field Block() {
    reference::Field field;
    field.Set(20, 30);
    field.Set(21, 30);
    field.Set(20, 31);
    field.Set(21, 31);
    return field;
}

reference::Field Collection(const char* name) {
    reference::Field field;
    AddCollectionPattern(field, name, 60, 40);
    return field;
}

// 15 and 2: the whole field comes back after 30 generations, neither part after fewer.
reference::Field PentadecathlonAndBlinker() {
    reference::Field field = Blinker();
    AddCollectionPattern(field, "PENTADEC.LIF", 100, 60);
    return field;
}

reference::Field StartUpField() {
    fields::StampStartUpField();
    return reference::ReadScreen();
}

// Heading down and to the right, it reaches the bottom border near generation 300 and leaves
// debris there.
reference::Field Glider() {
    reference::Field field;
    field.Set(11, 20);
    field.Set(12, 21);
    field.Set(10, 22);
    field.Set(11, 22);
    field.Set(12, 22);
    return field;
}

// The smallest number of generations after which the field of the per-cell model comes back,
// up to `longest`; 0 for none.
int PeriodOf(const reference::Field& field, int longest) {
    reference::Field later = field;
    for (int p = 1; p <= longest; ++p) {
        later = reference::Next(later, reference::Topology::Step);
        if (later == field) {
            return p;
        }
    }
    return 0;
}

struct Case {
    const char* name;
    reference::Field (*make)();
    int groups;
    int period; // once the run has found it
};

const Case Cases[] = {
    {"blinker", Blinker, 100, 2},
    {"block", Block, 100, 1},
    {"pulsar", [] { return Collection("PULSAR.LIF"); }, 100, 3},
    {"pentadecathlon", [] { return Collection("PENTADEC.LIF"); }, 150, 15},
    {"queen bee shuttle", [] { return Collection("QUEENBEE.LIF"); }, 150, 30},
    {"pentadecathlon and blinker", PentadecathlonAndBlinker, 150, 30},
    {"start-up field", StartUpField, 1000, 6},
    {"glider", Glider, 400, 1},
    {"empty", [] { return reference::Field{}; }, 100, 1},
};

class RunCycle : public ::testing::TestWithParam<StepVariant> {
  protected:
    void SetUp() override {
        fields::BuildTables();
        EndRun();
    }
    void TearDown() override { EndRun(); }
};

// Each group's screen, and at the end the whole state, computed generation by generation, then
// the same groups run as the run loop runs them.
TEST_P(RunCycle, ReplaysExactlyWhatComputingGives) {
    const StepVariant variant = GetParam();
    for (const Case& c : Cases) {
        const reference::Field start = c.make();
        fields::LoadField(start);
        std::vector<Bank> computed;
        for (int g = 0; g < c.groups; ++g) {
            fields::Generate(variant, 3);
            computed.push_back(EvenBankBytesNow());
        }
        const State computed_end = StateNow();
        const reference::Field end = reference::ReadScreen();

        fields::LoadField(start);
        std::optional<int> first_period_group;
        for (int g = 0; g < c.groups; ++g) {
            RunGroup(variant);
            ASSERT_EQ(EvenBankBytesNow(), computed[static_cast<std::size_t>(g)])
                << c.name << ", group " << g + 1;
            if (FieldPeriod != 0 && !first_period_group) {
                first_period_group = g + 1;
            }
        }
        EXPECT_EQ(FieldPeriod, c.period) << c.name;
        EXPECT_EQ(PeriodOf(end, 3 * MaxCycleGroups), c.period) << c.name << ", the model's";
        // A cycle is found within two windows and a turn of itself once the field is in it.
        ASSERT_TRUE(first_period_group) << c.name;
        EndRun();
        EXPECT_EQ(FieldPeriod, 0) << c.name;
        EXPECT_TRUE(StateNow() == computed_end) << c.name;
    }
}

// The glider travels for 300 generations and more before it comes to rest: no period is said
// while it does.
TEST_P(RunCycle, ATravellingGliderHasNoPeriod) {
    fields::LoadField(Glider());
    for (int g = 0; g < 90; ++g) {
        RunGroup(GetParam());
        EXPECT_EQ(FieldPeriod, 0) << "group " << g + 1;
    }
}

// The replay writes the screen every group and leaves WorkGrid to the end of the run.
TEST(RunCycleReplay, LeavesWorkGridToTheEndOfTheRun) {
    fields::BuildTables();
    EndRun();
    fields::LoadField(Blinker());
    for (int g = 0; g < 100; ++g) {
        RunGroup(StepVariant::Buffered);
    }
    ASSERT_EQ(FieldPeriod, 2);
    const Bank screen_before = EvenBankBytesNow();
    const scenario::Field work_before = scenario::CopyOf(WorkGrid);
    RunGroup(StepVariant::Buffered);
    EXPECT_NE(EvenBankBytesNow(), screen_before) << "the blinker turned";
    EXPECT_EQ(scenario::CopyOf(WorkGrid), work_before) << "a replayed group computes nothing";
    EndRun();
    EXPECT_EQ(std::memcmp(ScreenBuffer, WorkGrid, EvenBankBytes), 0);
}

// An edit between two runs, as a menu makes it, is computed on: the next run looks for its
// cycle afresh.
TEST_P(RunCycle, AnEditEndsTheReplay) {
    const StepVariant variant = GetParam();
    const auto run = [&](bool replay) {
        fields::LoadField(Blinker());
        const auto groups = [&](int count) {
            for (int g = 0; g < count; ++g) {
                if (replay) {
                    RunGroup(variant);
                } else {
                    fields::Generate(variant, 3);
                }
            }
        };
        groups(100);
        EndRun();
        // As the menus leave the field: its picture saved and put back, then a cell set.
        SaveScreen();
        RestoreSavedScreen();
        SetCell(51, 39);
        SetCell(52, 39);
        groups(100);
        EndRun();
        return StateNow();
    };
    const State computed = run(false);
    EXPECT_TRUE(run(true) == computed);
}

// Whatever is drawn between two runs, the next run starts from it, though the step kept its bit
// planes from group to group during the first: a mark (the field unclean, as the tables' step
// then runs it), or a menu's text left on the screen (in the field for the direct step, beside
// WorkGrid's field for the buffered one). A 30 % random field repeats itself in neither run.
TEST_P(RunCycle, WhatIsDrawnBetweenRunsIsComputedOn) {
    const StepVariant variant = GetParam();
    struct Drawing {
        const char* name;
        void (*draw)();
    };
    const Drawing drawings[] = {
        {"a mark", [] { OrCellBits(80, 50, MarkBits); }},
        {"a menu's text",
         [] {
             SetBiosCursor(10, 5);
             for (const char c : std::string_view("Run")) {
                 WriteTeletype(static_cast<std::uint8_t>(c), 3, 0);
             }
         }},
    };
    for (const Drawing& drawing : drawings) {
        const auto run = [&](bool in_groups) {
            fields::LoadField(reference::RandomField(61, 0.3));
            const auto groups = [&](int count) {
                for (int g = 0; g < count; ++g) {
                    if (in_groups) {
                        RunGroup(variant);
                    } else {
                        fields::Generate(variant, 3);
                    }
                }
            };
            groups(20);
            EndRun();
            drawing.draw();
            groups(20);
            EndRun();
            return StateNow();
        };
        const State computed = run(false);
        EXPECT_TRUE(run(true) == computed) << drawing.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, RunCycle,
                         ::testing::Values(StepVariant::Buffered, StepVariant::Direct),
                         [](const auto& info) { return std::string(fields::NameOf(info.param)); });

// The program's own run loop: the period while the field runs, the replayed screen as the step
// computes it, and a key that opens the menu for an edit, after which the field is computed on.
TEST(RunLoop, ReplaysUntilAKeyAndComputesOnAfterAnEdit) {
    struct Look {
        scenario::Field screen;
        scenario::Field saved;
        std::int64_t generation;
        int period;
    };
    std::vector<Look> looks;
    const auto look = [&](std::string_view) {
        looks.push_back(
            {scenario::EvenBank(), scenario::CopyOf(SavedScreen), FieldGeneration, FieldPeriod});
    };
    // Running, looked at at generation 1,803, by when it repeats itself; the menu, an edit, a
    // run again.
    scenario::Run("xr{wait 600}{check}xe{Ins}{F1}{check}r{wait 60}{check}xq", look);
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_EQ(looks[0].period, 6);
    EXPECT_EQ(looks[1].period, 0) << "the run has ended";
    std::memcpy(ScreenBuffer, looks[2].screen.data(), EvenBankBytes);
    EXPECT_EQ(looks[2].period, PeriodOf(reference::ReadScreen(), 3 * MaxCycleGroups))
        << "found afresh for the edited field";

    fields::StampStartUpField();
    const scenario::Field start = scenario::EvenBank();
    EXPECT_EQ(looks[0].screen, scenario::Evolve(start, static_cast<int>(looks[0].generation)));
    EXPECT_EQ(looks[2].screen,
              scenario::Evolve(looks[1].saved,
                               static_cast<int>(looks[2].generation - looks[1].generation)));
}

} // namespace
