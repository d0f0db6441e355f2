#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/generation.h"
#include "engine/grid.h"
#include "frontends/headless/headless.h"
#include "platform/pc/bios.h"
#include "platform/pc/frontend.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/fields.h"
#include "tests/support/menu_script.h"
#include "ui/program.h"

namespace {

using menu_test::ExpectedLine;
using menu_test::Field;

Field StartingPattern() {
    StampSpeedTestField();
    return menu_test::EvenBank();
}

// The speed test's field, pinned here apart from the program: four arches, an R-pentomino.
TEST(SpeedTestField, FourArchesAndAnRPentomino) {
    const struct {
        void (*stamp)(std::int16_t x, std::int16_t y);
        std::int16_t x, y;
    } parts[] = {{StampArch, 10, 60},
                 {StampArch, 10, 80},
                 {StampArch, 150, 10},
                 {StampArch, 150, 30},
                 {StampRPentomino, 70, 40}};
    ClearGrid();
    for (const auto& part : parts) {
        part.stamp(part.x, part.y);
    }
    const Field pinned = menu_test::EvenBank();
    EXPECT_EQ(StartingPattern(), pinned);
}

// The engine run on its own from the benchmark's starting pattern.
Field AfterGenerations(StepVariant variant, int generations) {
    fields::BuildTables();
    StampSpeedTestField();
    fields::Generate(variant, generations);
    return menu_test::EvenBank();
}

const char* const ClockMark = "<clock read>";

// A clock that the test controls. At each reading it marks the moment in the trace and
// takes a picture of the field; at the first it also empties the copy of the field that
// the expected variant does not read, so that the other variants would compute nothing.
struct FakeClock {
    double start = 1000;
    double elapsed = 0;
    StepVariant expected = StepVariant::Buffered;
    int readings = 0;
    Field screen_at_start{}, work_at_start{}, at_end{};

    double Read() {
        ++readings;
        CurrentFrontEnd().ConsoleLine(ClockMark, static_cast<int>(std::string(ClockMark).size()));
        if (readings == 1) {
            screen_at_start = menu_test::EvenBank();
            work_at_start = menu_test::CopyOf(WorkGrid);
            if (expected == StepVariant::Buffered) {
                std::fill(ScreenBuffer, ScreenBuffer + EvenBankBytes, std::uint8_t{0});
            } else {
                std::fill(std::begin(WorkGrid), std::end(WorkGrid), std::uint16_t{0});
            }
            return start;
        }
        at_end = menu_test::EvenBank();
        return start + elapsed;
    }
};

std::vector<ExpectedLine> ExpectedPrint(bool buffered, const std::vector<std::string>& figures) {
    return {
        {"          -- Speed Menu --", false},
        {"Test the speed   Ega/Vga card mode ", true},
        {"<F1> main menu   Cga card mode  ", true},
        {" ", false},
        {buffered ? " Currently in Ega/Vga display mode. " : "   Currently in Cga display mode.",
         false},
        {"        --Test Results--", false},
        {" ", false},
        {"      Cells per second = " + figures[0], false},
        {"          Elapsed time = " + figures[1], false},
        {"Generations per second = " + figures[2], false},
        {"     1 cell generation = " + figures[3] + "uS", false},
        {" ", false},
        {buffered ? "  Currently in Ega/Vga display mode. " : "  Currently in Cga display mode.",
         false},
        {" ", false},
        {"       <F1> for the main menu.         ", true},
    };
}

HeadlessResult RunSpeedTest(FakeClock& clock, bool buffered, const std::string& key) {
    HeadlessOptions options;
    options.keys = key + "k{wait 100}z"; // the last key stays untyped: the script never runs out
    options.keep_trace = true;
    options.clock = [&clock] { return clock.Read(); };
    return RunHeadless(options, [buffered] {
        menu_test::PrepareMenuField();
        BufferedMode = buffered;
        SpeedMenu();
    });
}

// The starting pattern must tell 999, 1000 and 1001 generations apart, and the word-at-a-time
// variant from the steps, or the test below could not see a wrong count or variant.
TEST(SpeedTest, PatternTellsCountsAndVariantsApart) {
    const Field buffered = AfterGenerations(StepVariant::Buffered, 1000);
    EXPECT_TRUE(buffered != AfterGenerations(StepVariant::Buffered, 999));
    EXPECT_TRUE(buffered != AfterGenerations(StepVariant::Buffered, 1001));
    EXPECT_TRUE(AfterGenerations(StepVariant::WordAtATime, 1000) !=
                AfterGenerations(StepVariant::WordAtATime, 999));
    EXPECT_TRUE(AfterGenerations(StepVariant::WordAtATime, 1000) != buffered);
}

struct KindCase {
    const char* name;
    bool buffered;
    const char* key;
    StepVariant variant;
};

// clang-format off
const KindCase KindCases[] = {
    {"t in Ega/Vga times StepBuffered",     true,  "t", StepVariant::Buffered},
    {"T in Cga times StepDirect",           false, "T", StepVariant::Direct},
    {"p in Ega/Vga times the word passes",  true,  "p", StepVariant::WordAtATime},
    {"P in Cga times the word passes",      false, "P", StepVariant::WordAtATime},
};
// clang-format on

// Beep, clock, 1000 generations of the variant and nothing else, clock, beep, page; then
// the field comes back as the benchmark's starting pattern.
TEST(SpeedTest, TimesTheVariantBetweenBeeps) {
    const Field start = StartingPattern();
    for (const KindCase& c : KindCases) {
        const Field expected_end = AfterGenerations(c.variant, 1000);
        FakeClock clock;
        clock.elapsed = 54.93;
        clock.expected = c.variant;
        const HeadlessResult result = RunSpeedTest(clock, c.buffered, c.key);

        ASSERT_EQ(result.exit_status, 0) << c.name;
        ASSERT_EQ(clock.readings, 2) << c.name;
        EXPECT_TRUE(clock.screen_at_start == start) << c.name;
        EXPECT_TRUE(clock.work_at_start == start) << c.name;
        EXPECT_TRUE(clock.at_end == expected_end) << c.name;

        const std::vector<std::string> timed = {"tone 220",
                                                "tone off",
                                                std::string("write \"") + ClockMark + "\"",
                                                std::string("write \"") + ClockMark + "\"",
                                                "tone 220",
                                                "tone off"};
        const auto at =
            std::search(result.trace.begin(), result.trace.end(), timed.begin(), timed.end());
        ASSERT_NE(at, result.trace.end()) << c.name;
        EXPECT_EQ(std::count(result.trace.begin(), result.trace.end(), "tone 220"), 2) << c.name;
        // The page comes after the second beep: the teletype writes its first character next.
        const auto after = at + static_cast<std::ptrdiff_t>(timed.size());
        ASSERT_NE(after, result.trace.end()) << c.name;
        EXPECT_EQ(after->substr(0, 15), "int 10h AX=0E20") << c.name;

        menu_test::ExpectPrinted(
            scenario::Printed(result.trace, scenario::UnfinishedLine::Kept),
            ExpectedPrint(c.buffered, {" 291280", "54.930", "18.205", "3.433"}), c.name);
        EXPECT_TRUE(menu_test::EvenBank() == start) << c.name;
        EXPECT_TRUE(menu_test::CopyOf(WorkGrid) == start) << c.name;
        EXPECT_TRUE(menu_test::CopyOf(SavedScreen) == start) << c.name;
        EXPECT_EQ(BufferedMode, c.buffered) << c.name;
    }
}

struct FigureCase {
    const char* name;
    double elapsed;
    std::vector<std::string> figures;
};

TEST(SpeedTest, ResultsPageFigures) {
    const FigureCase cases[] = {
        {"1000 ticks", 54.93, {" 291280", "54.930", "18.205", "3.433"}},
        {"971 ticks", 53.33703, {" 299979", "53.337", "18.749", "3.334"}},
        // Today's machines: the figures outgrow their fields and are printed in full.
        {"17 milliseconds", 0.017, {"941176471", " 0.017", "58823.529", "0.001"}},
        {"80 microseconds", 0.00008, {"200000000000", " 0.000", "12500000.000", "0.000"}},
        // A run the clock cannot see has no rates: dashes keep the layout of the page.
        {"no measurable time", 0, {"      -", " 0.000", "     -", "0.000"}},
    };
    for (const FigureCase& c : cases) {
        FakeClock clock;
        clock.start = 0; // the elapsed time exactly as given
        clock.elapsed = c.elapsed;
        const HeadlessResult result = RunSpeedTest(clock, true, "t");
        ASSERT_EQ(result.exit_status, 0) << c.name;
        menu_test::ExpectPrinted(scenario::Printed(result.trace, scenario::UnfinishedLine::Kept),
                                 ExpectedPrint(true, c.figures), c.name);
    }
}

} // namespace
