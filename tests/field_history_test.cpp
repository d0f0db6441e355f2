// Undo, redo and reset of the field, through the program itself under the headless runner: its
// {undo}, {redo} and {reset} items stand for the window's Ctrl+Z, Ctrl+Y and Ctrl+R. What the
// program shows is compared as display memory, taken where it waits for the next key.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "engine/grid.h"
#include "frontends/headless/headless.h"
#include "platform/desktop/desktop.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/scenario.h"
#include "tests/support/scratch_files.h"
#include "ui/field_history.h"

namespace {

using scenario::CellSet;
using scenario::LiveCells;
using scratch_files::ScratchFolder;
using scratch_files::WriteFile;

using Memory = std::array<std::uint8_t, ScreenBufferBytes>;

// What the program showed, and where the field stood, at each {check TAG}.
struct Look {
    Memory memory;
    CellSet cells; // of SavedScreen, the field without menu text
    std::int64_t generation;
};

struct Looks {
    int exit_status = 0;
    std::map<std::string, Look, std::less<>> at;
    std::vector<std::string> printed;

    const Look& operator[](std::string_view tag) const {
        const auto found = at.find(tag);
        EXPECT_NE(found, at.end()) << "no {check " << tag << "}";
        static const Look missing{};
        return found != at.end() ? found->second : missing;
    }
};

// Runs the whole program in `folder` under `keys`.
Looks RunAndLook(const std::string& keys, const ScratchFolder& folder) {
    Looks looks;
    HeadlessOptions options;
    options.keys = keys;
    options.dir = folder.path().string();
    options.keep_trace = true;
    options.on_check = [&](std::string_view tag) {
        Look look;
        std::memcpy(look.memory.data(), ScreenBuffer, ScreenBufferBytes);
        look.cells = LiveCells(SavedScreen);
        look.generation = FieldGeneration;
        looks.at.insert_or_assign(std::string(tag), look);
    };
    const HeadlessResult result = RunHeadless(options);
    looks.exit_status = result.exit_status;
    looks.printed = scenario::PrintedTexts(result.trace);
    return looks;
}

constexpr std::string_view GliderRle = "#N Glider\nx = 3, y = 3\nbob$2bo$3o!\n";
const CellSet Seeds = {{10, 85}, {11, 85}, {12, 85}, {13, 85}, {14, 85}, {10, 86},
                       {14, 86}, {81, 50}, {82, 50}, {80, 51}, {81, 51}, {81, 52}};

// From the Edit menu's first cursor place to row 20, where the menu text stays away and the
// seeds do not reach in the generations these tests run.
const std::string UpToRow20 = scenario::Repeat("{Up}", 30);
const std::string EditAtRow20 = "xe" + UpToRow20;

TEST(FieldHistory, EachChangeIsUndoneAndRedoneAsTheMenuShowedItBeforeAndAfter) {
    struct Case {
        const char* change;
        std::string before; // the keys to the menu that waits before the change
        std::string keys;   // the change
    };
    ScratchFolder folder;
    WriteFile(folder / "glider.rle", GliderRle);
    const std::string glider = (folder / "glider.rle").string();
    const Case cases[] = {
        {"Ins", "xe", "{Ins}"},
        {"Del on a live cell", "xe{Ins}", "{Del}"},
        {"Enter", "xe", "{Enter}"},
        {"F3", "xe{Ins}", "{F3}"},
        {"D on the R-pentomino", "xe", "d"},
        {"C", "xe", "c"},
        {"A, where the menu text stays away", EditAtRow20, "a"},
        {"an Edit-menu single step", EditAtRow20, " "},
        {"a pattern read and placed", "xe", "rglider.rle{Enter}{Down} "},
        {"a pasted pattern placed in the Edit menu", "xe", "{paste x = 2, y = 2|2o$2o!}{Left} "},
        {"a main-menu single step", "x", " "},
        {"a dropped pattern placed in the main menu", "x", "{drop " + glider + "}{Up} "},
        {"a run, however long", "x", "r{wait 40}x"},
        {"the Color menu's sample patterns", "x", "c{F1}"},
        {"the speed test's pattern", "x", "stx"},
    };
    for (const Case& c : cases) {
        const Looks looks = RunAndLook(c.before + "{check before}" + c.keys +
                                           "{check after}{undo}{check undone}{redo}{check redone}",
                                       folder);
        EXPECT_EQ(looks.exit_status, 3) << c.change;
        EXPECT_NE(looks["after"].cells, looks["before"].cells) << c.change << " changed nothing";
        EXPECT_EQ(looks["undone"].memory, looks["before"].memory) << c.change;
        EXPECT_EQ(looks["redone"].memory, looks["after"].memory) << c.change;
        EXPECT_EQ(looks["undone"].generation, looks["before"].generation) << c.change;
        EXPECT_EQ(looks["redone"].generation, looks["after"].generation) << c.change;
    }
}

TEST(FieldHistory, ActsThatChangeNoCellAreNoChange) {
    struct Case {
        const char* act;
        std::string keys; // from the Edit menu, before the undo
    };
    const Case cases[] = {
        {"Ins on a live cell", "{Ins}{Ins}"},
        {"Del on a dead cell", "{Ins}{Left}{Del}"},
        {"cursor moves", "{Ins}{Down}{Right}{Home}"},
        {"the main menu and the Edit menu opened again", "{Ins}{F1}e"},
        {"a step variant chosen", "{Ins}{F1}sc{F1}"},
        {"the About pages", "{Ins}{F1}axx"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const Looks looks = RunAndLook("xe" + c.keys + "{undo}{check}", folder);
        // The one undo takes back the first Ins, the only change.
        EXPECT_EQ(looks[""].cells, Seeds) << c.act;
    }
}

TEST(FieldHistory, SeveralUndosAndRedosInARow) {
    ScratchFolder folder;
    const Looks looks =
        RunAndLook(EditAtRow20 + "{check 0}{Ins}{Right}{check 1}{Ins}{Right}{check 2}a{check 3}"
                                 "{undo}{check u1}{undo}{check u2}{undo}{check u3}{undo}{check u4}"
                                 "{redo}{check r1}{redo}{check r2}{redo}{check r3}{redo}{check r4}",
                   folder);
    const char* const expected[][2] = {{"u1", "2"}, {"u2", "1"}, {"u3", "0"}, {"u4", "0"},
                                       {"r1", "1"}, {"r2", "2"}, {"r3", "3"}, {"r4", "3"}};
    // The cursor stays where it went: only the cells come back.
    for (const auto& [tag, shown] : expected) {
        EXPECT_EQ(looks[tag].cells, looks[shown].cells) << tag << " is not " << shown;
    }
}

TEST(FieldHistory, ANewChangeAfterAnUndoDropsWhatCouldHaveBeenRedone) {
    ScratchFolder folder;
    const Looks looks = RunAndLook(
        EditAtRow20 +
            "{Ins}{check 1}{Right}{Ins}{undo}{Down}{Ins}{check new}{redo}{check redo}{undo}{check "
            "undo}",
        folder);
    EXPECT_EQ(looks["redo"].memory, looks["new"].memory);
    EXPECT_EQ(looks["undo"].cells, looks["1"].cells);
}

TEST(FieldHistory, NothingToUndoOrRedoDoesNothing) {
    ScratchFolder folder;
    const Looks looks = RunAndLook("x{check before}{undo}{redo}{reset}{check after}q", folder);
    EXPECT_EQ(looks.exit_status, 0);
    EXPECT_EQ(looks["after"].memory, looks["before"].memory);
    // The menu waited on: it was not drawn again.
    EXPECT_EQ(scenario::Count(looks.printed, "            -- Main Menu --           "), 1);
}

TEST(FieldHistory, ResetGoesBackToThePatternTheRunsAndStepsStartedFrom) {
    struct Case {
        const char* what;
        std::string keys; // {check start} where the pattern stands, {check end} before the reset
        std::int64_t generations; // at the end
    };
    const Case cases[] = {
        {"runs and single steps from the start-up field",
         "x{check start}  r{wait 10}x r{wait 10}x{check end}", 2 + 3 * 11 + 1 + 3 * 11},
        {"single steps in the Edit menu", EditAtRow20 + "{check start}   {check end}", 3},
        {"an edit between runs",
         "xr{wait 5}xe" + UpToRow20 + "{Ins}{F1}{check start}r{wait 5}x{check end}", 3 * 6},
        {"a placed pattern between steps",
         "x {paste x = 2, y = 2|2o$2o!} {check start}  {check end}", 2},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const Looks looks = RunAndLook(c.keys + "{reset}{check reset}{undo}{check undone}", folder);
        EXPECT_EQ(looks["start"].generation, 0) << c.what;
        EXPECT_EQ(looks["end"].generation, c.generations) << c.what;
        EXPECT_NE(looks["end"].cells, looks["start"].cells) << c.what;
        EXPECT_EQ(looks["reset"].cells, looks["start"].cells) << c.what;
        EXPECT_EQ(looks["reset"].generation, 0) << c.what;
        // A reset is a change itself, which an undo takes back.
        EXPECT_EQ(looks["undone"].memory, looks["end"].memory) << c.what;
        EXPECT_EQ(looks["undone"].generation, c.generations) << c.what;
    }
}

TEST(FieldHistory, ARunIsAChangeEvenWhenItsCellsComeBack) {
    struct Case {
        const char* pattern;
        std::string
            keys; // from the cleared field in the Edit menu at row 20, back to the main menu
    };
    const Case cases[] = {
        // 18 generations, an even number: the blinker stands as it was placed.
        {"a blinker", "{Ins}{Right}{Ins}{Right}{Ins}{F1}"},
        {"a block", "{Ins}{Right}{Ins}{Down}{Ins}{Left}{Ins}{F1}"},
        {"the empty field", "{F1}"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const Looks looks =
            RunAndLook("xec" + UpToRow20 + c.keys + "{check before}r{wait 5}x{check after}{undo}" +
                           "{check undone}{undo}{check edit undone}{redo}{redo}{check redone}",
                       folder);
        EXPECT_EQ(looks["after"].cells, looks["before"].cells) << c.pattern;
        EXPECT_EQ(looks["after"].generation, 18) << c.pattern;
        // The undo takes the run back, not the change before it.
        EXPECT_EQ(looks["undone"].memory, looks["before"].memory) << c.pattern;
        EXPECT_EQ(looks["undone"].generation, 0) << c.pattern;
        EXPECT_NE(looks["edit undone"].cells, looks["before"].cells) << c.pattern;
        EXPECT_EQ(looks["redone"].memory, looks["after"].memory) << c.pattern;
        EXPECT_EQ(looks["redone"].generation, 18) << c.pattern;
    }
}

TEST(FieldHistory, ResetGoesWhereTheGenerationsStartedAfterUndosAndRedosOfThem) {
    struct Case {
        const char* what;
        std::string
            keys; // {check start} where the generations started, {check end} before the reset
        std::int64_t generations; // at the end
    };
    const Case cases[] = {
        {"an edit, a run, two single steps, one undone",
         EditAtRow20 + "{Ins}{F1}{check start}r{wait 5}x  {undo}{check end}", 3 * 6 + 1},
        {"single steps undone, then run again",
         "x{check start}  e" + UpToRow20 + "{Ins}{F1}{undo}r{wait 5}x{check end}", 2 + 3 * 6},
        {"single steps undone and redone", "x{check start}   {undo}{undo}{redo}{check end}", 2},
        {"a run undone onto the single steps before it",
         "x{check start}  r{wait 5}x{undo}{check end}", 2},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const Looks looks = RunAndLook(
            c.keys + "{reset}{check reset}{reset}{check again}{undo}{check undone}q", folder);
        EXPECT_EQ(looks.exit_status, 0) << c.what;
        EXPECT_EQ(looks["start"].generation, 0) << c.what;
        EXPECT_EQ(looks["end"].generation, c.generations) << c.what;
        EXPECT_EQ(looks["reset"].memory, looks["start"].memory) << c.what;
        EXPECT_EQ(looks["reset"].generation, 0) << c.what;
        // Only there is there nothing to reset: the second reset leaves the menu as it waits.
        EXPECT_EQ(looks["again"].memory, looks["reset"].memory) << c.what;
        EXPECT_EQ(looks["undone"].memory, looks["end"].memory) << c.what;
        EXPECT_EQ(looks["undone"].generation, c.generations) << c.what;
    }
}

TEST(FieldHistory, NothingToResetOnlyWhereTheGenerationsStarted) {
    ScratchFolder folder;
    // The main menu is drawn again for each reset that brings a field back, and not for one
    // with nothing to reset.
    const std::string menu = "            -- Main Menu --           ";
    struct Case {
        const char* where;
        std::string keys;
        int menus; // drawn in all
    };
    const Case cases[] = {
        {"the start-up field", "x{reset}q", 1},
        {"just reset", "x {reset}{reset}q", 3},
        {"a single step undone", "x {undo}{reset}q", 3},
        // Cleared by hand: the generations start again there.
        {"an edit", "xec{F1}{reset}q", 2},
    };
    for (const Case& c : cases) {
        const Looks looks = RunAndLook(c.keys, folder);
        EXPECT_EQ(looks.exit_status, 0) << c.where;
        EXPECT_EQ(scenario::Count(looks.printed, menu), c.menus) << c.where;
    }
}

TEST(FieldHistory, TheOldestChangesAreForgottenBeyondTheBound) {
    // C, then one Ins more than can be undone, each on a cell of its own in rows 10 to 16,
    // where the menu text stays away.
    std::string keys = "xec" + scenario::Repeat("{Up}", 40);
    for (int i = 1; i <= UndoableChanges + 1; ++i) {
        keys += i % GridColumns == 0 ? "{Ins}{Down}" : "{Ins}{Right}";
    }
    keys += "{check all}" + scenario::Repeat("{undo}", UndoableChanges) + "{check bound}{undo}" +
            "{check beyond}" + scenario::Repeat("{redo}", UndoableChanges) + "{check redone}";
    ScratchFolder folder;
    const Looks looks = RunAndLook(keys, folder);
    EXPECT_EQ(looks["all"].cells.size(), UndoableChanges + 1u);
    // The first Ins is as far back as the history goes: the cleared field and the seeds are
    // forgotten.
    EXPECT_EQ(looks["bound"].cells, (CellSet{{80, 10}}));
    EXPECT_EQ(looks["beyond"].memory, looks["bound"].memory);
    EXPECT_EQ(looks["redone"].memory, looks["all"].memory);
}

TEST(FieldHistory, ResetGoesBackToAnOriginTheBoundHasForgotten) {
    // An edit, then more single steps than can be undone: the edited field is gone from the
    // history, and still the generations started there.
    ScratchFolder folder;
    const Looks looks =
        RunAndLook(EditAtRow20 + "{Ins}{F1}{check start}" +
                       scenario::Repeat(" ", UndoableChanges + 1) + "{reset}{check reset}" +
                       scenario::Repeat("{undo}", UndoableChanges + 1) + "{check undone}",
                   folder);
    EXPECT_EQ(looks["reset"].memory, looks["start"].memory);
    EXPECT_EQ(looks["reset"].generation, 0);
    // The reset's own undo, then as far back as the bound keeps: the first step kept.
    EXPECT_EQ(looks["undone"].generation, 2);
}

TEST(FieldHistory, HeldInADialogAPageOrTheSpeedTestUntilAMenuWaits) {
    struct Case {
        const char* where;
        std::string keys;  // {check held} while the request waits, {check acted} after
        CellSet held;      // the field while it waits
        std::string acted; // the {check} whose field the request brings back
    };
    ScratchFolder folder;
    WriteFile(folder / "DOT.LIF", "Dot\r\n0  0\r\n");
    const std::string up_to_row_40 = scenario::Repeat("{Up}", 10);
    const CellSet seeds_and_dot = [] {
        CellSet cells = Seeds;
        cells.insert({80, 40});
        return cells;
    }();
    const Case cases[] = {
        // The dialog's own change is the last one when the Edit menu waits again.
        {"the read dialog",
         "xe" + up_to_row_40 +
             "{Ins}{check before}r{undo}dot{Enter}{Up}{check held}{Up} "
             "{check acted}",
         seeds_and_dot, "before"},
        {"the About pages",
         "x{check start}e" + up_to_row_40 + "{Ins}{F1}a{undo}x{check held}x{check acted}",
         seeds_and_dot, "start"},
        {"the Speed menu and the speed test",
         "x{check before}s{undo}t{check held}x{check acted}",
         {{10, 60},  {11, 60},  {12, 60},  {13, 60},  {14, 60},  {10, 61},  {14, 61},
          {10, 80},  {11, 80},  {12, 80},  {13, 80},  {14, 80},  {10, 81},  {14, 81},
          {150, 10}, {151, 10}, {152, 10}, {153, 10}, {154, 10}, {150, 11}, {154, 11},
          {150, 30}, {151, 30}, {152, 30}, {153, 30}, {154, 30}, {150, 31}, {154, 31},
          {71, 40},  {72, 40},  {70, 41},  {71, 41},  {71, 42}},
         "before"},
    };
    for (const Case& c : cases) {
        const Looks looks = RunAndLook(c.keys, folder);
        EXPECT_EQ(looks["held"].cells, c.held) << c.where;
        EXPECT_EQ(looks["acted"].cells, looks[c.acted].cells) << c.where;
    }
}

// The Color menu's samples and the speed test's pattern are fields made by hand: where the field
// stands (what the title and the page's status line show) is theirs, at generation 0, while
// those screens wait, and an undo back in the main menu takes the run's field back.
TEST(FieldHistory, TheColorMenuAndTheSpeedTestStandOnTheFieldTheyMade) {
    struct Case {
        const char* screen;
        std::string keys; // {check shown} on that screen, {check back} in the main menu
    };
    const Case cases[] = {
        {"the Color menu", "c{check shown}{F1}{check back}"},
        {"the speed test's results", "st{check shown}x{check back}"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const Looks looks =
            RunAndLook("xr{wait 30}x{check ran}" + c.keys + "{undo}{check undone}", folder);
        EXPECT_GT(looks["ran"].generation, 0) << c.screen;
        EXPECT_EQ(looks["shown"].generation, 0) << c.screen;
        EXPECT_NE(looks["shown"].cells, looks["ran"].cells) << c.screen;
        EXPECT_EQ(looks["back"].generation, 0) << c.screen;
        EXPECT_EQ(looks["back"].cells, looks["shown"].cells) << c.screen;
        EXPECT_EQ(looks["undone"].generation, looks["ran"].generation) << c.screen;
        EXPECT_EQ(looks["undone"].cells, looks["ran"].cells) << c.screen;
    }
}

TEST(FieldHistory, WhileTheFieldRunsTheMainMenuOpensOnTheFieldTheRunStartedFrom) {
    ScratchFolder folder;
    const Looks looks =
        RunAndLook("x{check before}r{wait 30}{undo}{check opened}{redo}{check redone}", folder);
    EXPECT_EQ(looks["opened"].memory, looks["before"].memory);
    EXPECT_EQ(looks["opened"].generation, 0);
    // The run is one change, and the redo brings back where it had come to.
    EXPECT_GT(looks["redone"].generation, 30);
    EXPECT_NE(looks["redone"].cells, looks["before"].cells);
}

// The main menu that an item typed into the run opens drains the keys waiting, with a key test:
// whatever the waits around the item, that test types nothing, so nothing after it is lost.
TEST(FieldHistory, NoItemAfterARequestOrAPatternTypedIntoARunIsLost) {
    ScratchFolder folder;
    WriteFile(folder / "DOT.LIF", "Dot\r\n0  0\r\n");
    struct Item {
        const char* typed;
        const char* then; // keys that leave the main menu waiting
        bool back_to_seeds;
    };
    const std::string drop = "{drop " + (folder / "DOT.LIF").string() + "}";
    const Item items[] = {
        {"{undo}", "", true},
        {"{redo}", "", false}, // nothing to redo
        {"{reset}", "", true},
        {"{paste x = 2, y = 2|2o$2o!}", "{Esc}", false}, // the Esc takes the pattern back
        {drop.c_str(), "{Esc}", false},
    };
    for (const Item& item : items) {
        for (const int before : {1, 2, 30}) {
            for (const int after : {0, 1, before - 1, before, before + 1, before + 2, 1000}) {
                const std::string keys = "xr{wait " + std::to_string(before) + "}" + item.typed +
                                         "{wait " + std::to_string(after) + "}" + item.then +
                                         "e{check edit}{F1}q";
                const Looks looks = RunAndLook(keys, folder);
                EXPECT_EQ(looks.exit_status, 0) << keys;
                // The Edit menu opened over the field the item brought, or left as the run left it.
                EXPECT_EQ(looks["edit"].cells == Seeds, item.back_to_seeds) << keys;
                EXPECT_EQ(looks["edit"].generation == 0, item.back_to_seeds) << keys;
            }
        }
    }
}

} // namespace

// ---- Where the field stands, as the window's title and the page's status line show it -----

TEST(FieldStatusLine, SaysTheGenerationAndTheCells) {
    struct Case {
        std::int64_t generation;
        int cells;
        int period;
        const char* text;
    };
    const Case cases[] = {
        {0, 12, 0, "generation 0, 12 cells"},
        {180, 42, 0, "generation 180, 42 cells"},
        {7, 1, 0, "generation 7, 1 cell"},
        {999, 1000, 0, "generation 999, 1,000 cells"},
        {100000, 0, 0, "generation 100,000, 0 cells"},
        {3'000'000'000, 0, 0, "generation 3,000,000,000, 0 cells"},
        {1104, 222, 2, "generation 1,104, 222 cells, period 2"},
        {9, 4, 1, "generation 9, 4 cells, period 1"},
        {INT64_MAX, 16000, 120, "generation 9,223,372,036,854,775,807, 16,000 cells, period 120"},
    };
    for (const Case& c : cases) {
        FieldStatusLine line(LiveCellsOnScreen);
        EXPECT_TRUE(line.Set(c.generation, c.cells, c.period));
        EXPECT_STREQ(line.Text(), c.text);
        EXPECT_FALSE(line.Set(c.generation, c.cells, c.period)) << c.text << " again is no change";
    }
}

TEST(FieldStatusLine, FollowsTheRunningFieldAFewTimesASecond) {
    ClearGrid();
    ScreenBuffer[0] = 0x88;    // cells (0, 0) and (1, 0)
    ScreenBuffer[7999] = 0x80; // cell (158, 99)
    FieldGeneration = 12;
    FieldStatusLine line(LiveCellsOnScreen);
    EXPECT_FALSE(line.Follow(1.0)) << "before the field was first shown";
    line.Set(12, 5);
    EXPECT_FALSE(line.Follow(1.0)) << "the field has not run";
    FieldGeneration = 15;
    EXPECT_TRUE(line.Follow(1.0));
    // Counted on the screen, which holds the field alone while it runs.
    EXPECT_STREQ(line.Text(), "generation 15, 3 cells");
    FieldGeneration = 18;
    EXPECT_FALSE(line.Follow(1.0 + FieldStatusLine::FollowSeconds / 2));
    EXPECT_TRUE(line.Follow(1.0 + FieldStatusLine::FollowSeconds));
    EXPECT_STREQ(line.Text(), "generation 18, 3 cells");
    // Coming to rest, the program shows where it stopped without waiting for the next follow.
    FieldGeneration = 21;
    ScreenBuffer[7999] = 0;
    EXPECT_FALSE(line.Follow(1.0 + FieldStatusLine::FollowSeconds));
    EXPECT_TRUE(line.CatchUp());
    EXPECT_STREQ(line.Text(), "generation 21, 2 cells");
    EXPECT_FALSE(line.CatchUp()) << "the field has not run since";
    // The run loop has found the field's cycle.
    FieldGeneration = 24;
    FieldPeriod = 1;
    EXPECT_TRUE(line.CatchUp());
    EXPECT_STREQ(line.Text(), "generation 24, 2 cells, period 1");
    FieldPeriod = 0;
    FieldGeneration = 0;
}
