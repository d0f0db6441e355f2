// The whole program under the headless runner: title page, start-up, run loop, main menu and
// shutdown.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/generation.h"
#include "engine/grid.h"
#include "engine/step_paths.h"
#include "platform/pc/bios.h"
#include "tests/support/scenario.h"

namespace {

using scenario::CellSet;
using scenario::Describe;
using scenario::Evolve;
using scenario::Field;
using scenario::FieldOf;
using scenario::LiveCells;

const CellSet StartCells = {{10, 85}, {11, 85}, {12, 85}, {13, 85}, {14, 85}, {10, 86},
                            {14, 86}, {81, 50}, {82, 50}, {80, 51}, {81, 51}, {81, 52}};

const std::string MainMenuTitle = std::string(12, ' ') + "-- Main Menu --" + std::string(11, ' ');

// What the program shows at one {check}: the menu has printed its three lines when the cursor
// stands at the start of the fourth row.
struct Moment {
    bool seen = false;
    Field screen{};
    Field saved{};
    Field work{};
    VideoState video{};
};

Moment Capture() {
    Moment m;
    m.seen = true;
    m.screen = scenario::EvenBank();
    m.saved = scenario::CopyOf(SavedScreen);
    m.work = scenario::CopyOf(WorkGrid);
    m.video = CurrentVideoState();
    return m;
}

bool InMainMenu(const Moment& m) {
    return m.seen && m.video.mode == 4 && m.video.cursor_row == 3 && m.video.cursor_column == 0;
}

struct Session {
    HeadlessResult result;
    std::map<std::string, Moment, std::less<>> at;
    Field final_work{};
};

Session RunProgram(const std::string& keys, std::uint8_t model_byte = 0xFC) {
    Session session;
    session.result = scenario::Run(
        keys, [&session](std::string_view tag) { session.at[std::string(tag)] = Capture(); },
        nullptr, model_byte);
    // The exit's mode set clears display memory, but WorkGrid keeps the last buffered step.
    session.final_work = scenario::CopyOf(WorkGrid);
    return session;
}

TEST(Title, EighteenLinesWithTheirLengthsBeforeTheModeSet) {
    const std::vector<std::string> trace = RunProgram("q").result.trace;
    std::vector<std::string> lines;
    ASSERT_GE(trace.size(), 20u);
    EXPECT_EQ(trace[0], "int 10h AX=0F00 BX=0000");
    for (std::size_t i = 1; i < trace.size() && trace[i].rfind("write \"", 0) == 0; ++i) {
        lines.push_back(trace[i].substr(7, trace[i].size() - 8));
    }
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(trace[19], "int 10h AX=0004 BX=0000");

    const std::size_t lengths[18] = {0,  67, 0,  66, 67, 73, 67, 67, 0,
                                     44, 44, 44, 0,  0,  61, 0,  0,  0};
    for (std::size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(lines[i].size(), lengths[i]) << "line " << i + 1 << ": \"" << lines[i] << '"';
    }
    EXPECT_EQ(lines[1], std::string(25, ' ') + "VIVARIX version 1.0" + std::string(23, ' '));
    EXPECT_EQ(lines[3], std::string(8, ' ') +
                            "This program plays John Horton Conway's game of Life at" +
                            std::string(3, ' '));
    EXPECT_EQ(lines[5], std::string(8, ' ') +
                            "an IBM PS/2 model 50.  You will need a color monitor and a" +
                            std::string(7, ' '));
    EXPECT_EQ(lines[7], std::string(8, ' ') + "Send your questions, comments, and gratuities to:" +
                            std::string(10, ' '));
    for (std::size_t i = 9; i < 12; ++i) {
        EXPECT_EQ(lines[i].substr(0, 26), std::string(25, ' ') + lines[i][25]) << "line " << i + 1;
        EXPECT_NE(lines[i][25], ' ') << "line " << i + 1;
    }
    EXPECT_EQ(lines[14],
              std::string(10, ' ') + "To use the menu now, or while running, press <F1>. ");
}

TEST(Startup, ModeAndColoursInOrderAndBackgroundByModelByte) {
    struct Case {
        const char* name;
        std::uint8_t model_byte;
        std::uint16_t background;
    };
    const Case cases[] = {{"AT", 0xFC, 15}, {"PCjr", 0xFD, 0}, {"PC", 0xFF, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Session s = RunProgram("x{check menu}q", c.model_byte);
        EXPECT_EQ(s.result.exit_status, 0);
        std::vector<scenario::Interrupt> modes; // everything but the teletype
        for (const scenario::Interrupt& call : scenario::Interrupts(s.result.trace)) {
            if ((call.ax >> 8) != 0x0E) {
                modes.push_back(call);
            }
        }
        ASSERT_EQ(modes.size(), 7u);
        const std::uint16_t bx[7] = {0, 0, 0x0101, c.background, 0, 0x0101, c.background};
        const std::uint16_t ax[7] = {0x0F00, 0x0004, 0x0B00, 0x0B00, 0x0003, 0x0B00, 0x0B00};
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(modes[i].ax, ax[i]) << "call " << i;
            if (i != 0 && i != 4) { // BX of these two is whatever the last call left
                EXPECT_EQ(modes[i].bx, bx[i]) << "call " << i;
            }
        }
        // The closing mode set comes last of all.
        EXPECT_EQ(s.result.trace[s.result.trace.size() - 3].substr(0, 15), "int 10h AX=0003");
        const Moment& menu = s.at.at("menu");
        EXPECT_EQ(menu.video.background, c.background);
        EXPECT_EQ(menu.video.palette, 1);
    }
}

TEST(Startup, TheFieldHoldsTheTwelveSeedCells) {
    const Session s = RunProgram("x{check menu}q");
    const Moment& menu = s.at.at("menu");
    ASSERT_TRUE(InMainMenu(menu));
    EXPECT_EQ(Describe(LiveCells(menu.saved)), Describe(StartCells));
    EXPECT_EQ(menu.work, menu.saved);
}

TEST(Startup, TheKeyThatEndsTheTitlePageIsNoCommand) {
    for (const std::string key : {"x", "{F1}", "q", "r", "e", "{Space}", "{Esc}"}) {
        SCOPED_TRACE(key);
        const Session s = RunProgram(key + "{check menu}q");
        EXPECT_EQ(s.result.exit_status, 0);
        const Moment& menu = s.at.at("menu");
        EXPECT_TRUE(InMainMenu(menu));
        EXPECT_EQ(Describe(LiveCells(menu.saved)), Describe(StartCells));
        EXPECT_EQ(scenario::Count(scenario::PrintedTexts(s.result.trace), MainMenuTitle), 1);
    }
}

// Quit keeps the menu text: it is saved into the field that the remaining generations run on.
TEST(Quit, FromTheFirstMenuThreeThenThirtyGenerations) {
    for (const std::string quit : {"q", "Q"}) {
        SCOPED_TRACE(quit);
        const Session s = RunProgram("x{check menu}" + quit);
        EXPECT_EQ(s.result.exit_status, 0);
        const Moment& menu = s.at.at("menu");
        EXPECT_NE(LiveCells(menu.screen), StartCells); // the text is there
        EXPECT_EQ(s.final_work, Evolve(menu.screen, 3 + 30));
    }
}

// After Quit in the "Cga" mode the closing generations run the direct step over the menu text
// left in the screen: every path of the step gives the scalar path's field, so the same keys end
// on the same screen on every processor.
TEST(Quit, ClosingGenerationsOverTheMenuTextAlikeOnEveryPath) {
    const Session s = RunProgram("x{check menu}q");
    const Field menu = s.at.at("menu").screen;
    ASSERT_NE(LiveCells(menu), StartCells); // the text is there
    const bool buffered = BufferedMode;
    const auto closing = [&menu](StepPath path) {
        EXPECT_TRUE(ForceStepPath(path));
        std::memcpy(ScreenBuffer, menu.data(), EvenBankBytes);
        BufferedMode = false;
        RunClosingGenerations([] {});
        return scenario::EvenBank();
    };
    const Field scalar = closing(StepPath::Scalar);
    for (const StepPath path : {StepPath::Avx2, StepPath::Avx512}) {
        if (StepPathAvailable(path)) {
            EXPECT_EQ(closing(path), scalar) << fields::NameOf(path);
        }
    }
    ClearForcedStepPath();
    BufferedMode = buffered;
}

TEST(Quit, FromALaterMenuThirtyGenerationsAfterGroupsOfThree) {
    struct Case {
        const char* name;
        const char* wait;
        int groups; // groups of three before the key test that finds the key
    };
    const Case cases[] = {
        {"first key test", "{wait 0}", 1}, {"second key test", "", 2}, {"fifth", "{wait 4}", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Session s = RunProgram(std::string("xr") + c.wait + "q{check menu}q");
        EXPECT_EQ(s.result.exit_status, 0);
        const Moment& menu = s.at.at("menu");
        // The "q" that interrupted the run only opened the menu.
        EXPECT_TRUE(InMainMenu(menu));
        EXPECT_EQ(menu.saved, Evolve(FieldOf(StartCells), 3 * c.groups));
        EXPECT_EQ(s.final_work, Evolve(menu.screen, 30));
    }
}

TEST(MainMenu, SpaceStepsOneGenerationAndRedrawsTheMenu) {
    const Session s = RunProgram("x{Space}{check one}{Space}{check two}q");
    EXPECT_EQ(s.result.exit_status, 0);
    const Moment& one = s.at.at("one");
    const Moment& two = s.at.at("two");
    EXPECT_TRUE(InMainMenu(one));
    EXPECT_TRUE(InMainMenu(two));
    EXPECT_EQ(one.saved, Evolve(FieldOf(StartCells), 1));
    EXPECT_EQ(two.saved, Evolve(FieldOf(StartCells), 2));
    EXPECT_EQ(scenario::Count(scenario::PrintedTexts(s.result.trace), MainMenuTitle), 3);
}

TEST(MainMenu, UnlistedKeysOnlyRedraw) {
    const Session s = RunProgram("x{check before}x{Esc}{Enter}{Tab}7{check after}q");
    const Moment& before = s.at.at("before");
    const Moment& after = s.at.at("after");
    EXPECT_TRUE(InMainMenu(after));
    EXPECT_EQ(after.screen, before.screen);
    EXPECT_EQ(after.saved, before.saved);
    EXPECT_EQ(scenario::Count(scenario::PrintedTexts(s.result.trace), MainMenuTitle), 6);
}

TEST(MainMenu, LinesAsPrintedWithTheCommandLettersHighlighted) {
    const auto lines =
        scenario::Printed(RunProgram("xq").result.trace, scenario::UnfinishedLine::Dropped);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, MainMenuTitle);
    EXPECT_EQ(lines[1].text, "   Edit image   Colors        Speed   ");
    EXPECT_EQ(lines[2].text, "   Run life     About life    Quit    ");
    const char* highlighted[3] = {"", "ECS", "RAQ"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].text.size(), 38u) << "line " << i + 1;
        EXPECT_EQ(scenario::Highlighted(lines[i]), highlighted[i]) << "line " << i + 1;
    }
}

// An extended key resumes as R does; if its scan code reached the run loop, the loop would
// reopen the menu after the first group of three.
TEST(MainMenu, ExtendedKeysResumeAndTheirScanCodeIsConsumed) {
    const Field resumed = Evolve(FieldOf(StartCells), 3 * 3);
    for (const std::string key : {"r", "R", "{F1}", "{Up}", "{F2}", "{Ins}"}) {
        SCOPED_TRACE(key);
        const Session s = RunProgram("x" + key + "{wait 2}q{check menu}q");
        const Moment& menu = s.at.at("menu");
        EXPECT_TRUE(InMainMenu(menu));
        EXPECT_EQ(menu.saved, resumed);
    }
}

// The buffered step keeps WorkGrid equal to the screen; the direct one leaves it behind.
TEST(RunLoop, KeepsTheVariantChosenWhenTheFirstMenuClosed) {
    struct Case {
        const char* name;
        const char* keys;
        bool buffered;
    };
    // The Speed menu's page waits for a key; the long waits make the following keys wait for
    // the menu's own reads.
    const Case cases[] = {
        {"Cga chosen while running", "xr{wait 1}q sc{wait 9}{Space}{wait 9}r{wait 1}q{check}q",
         true},
        {"Cga chosen in the first menu", "xsc{wait 9}{Space}{wait 9}r{wait 1}q{check}q", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Session s = RunProgram(c.keys);
        EXPECT_EQ(s.result.exit_status, 0);
        ASSERT_EQ(s.at.size(), 1u);
        const Moment& menu = s.at.begin()->second;
        EXPECT_TRUE(InMainMenu(menu));
        EXPECT_EQ(menu.work == menu.saved, c.buffered);
    }
}

} // namespace
