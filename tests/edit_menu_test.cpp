// The Edit menu, run on its own over a prepared field under the headless runner.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "display/video.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "platform/pc/console.h"
#include "tests/support/scenario.h"
#include "tests/support/scratch_files.h"
#include "ui/program.h"

namespace {

using scenario::Cell;
using scenario::CellSet;
using scenario::Describe;
using scenario::Field;
using scenario::FieldOf;
using scenario::LiveCells;
using scenario::PixelMap;

constexpr int TextGridRows = 24;  // six text rows over grid rows 0 to 23
// Six text rows of 8 scan lines make 48, and each grid row spans two scan lines, hence 24 grid
// rows.
constexpr int TextScanLines = 48; // and over scan lines 0 to 47

// ---- The prepared run ---------------------------------------------------------------------

struct View {
    bool text_shown = false;
    // Empty when the marks on the screen are not exactly one cursor ring.
    std::optional<Cell> cursor;
    CellSet cells; // of SavedScreen, which holds the edited field
    // The raw words are kept beside the cells because leftover cursor marks do not show up in the
    // set of live cells.
    Field saved{};
};

// The text is drawn on the screen only, so it shows as a difference from SavedScreen.
bool TextShown() {
    // WordsPerRow counts 16-bit words, so the factor 2 turns it into bytes for memcmp. The
    // comparison stops after the text's rows, so a difference further down does not count as text.
    return std::memcmp(ScreenBuffer, SavedScreen, 2u * WordsPerRow * TextGridRows) != 0;
}

// The cursor ring, when it is the only mark on the screen below the text.
std::optional<Cell> FindCursor(bool text_shown) {
    // With the text shown, its scan lines are left out, since the letters would otherwise be taken
    // for marks.
    const PixelMap marks = scenario::MarkPixels(text_shown ? TextScanLines : 0);
    if (marks.empty()) {
        return std::nullopt;
    }
    const int y = (marks.begin()->first.second + 1) / 2;
    // The column is found by trial: the complete set of marks must equal the ring around (x, y).
    // One stray or missing pixel therefore yields no cursor, and the tests that compare the
    // cursor's place fail.
    for (int x = 0; x < GridColumns; ++x) {
        if (scenario::Ring(x, y) == marks) {
            return Cell{x, y};
        }
    }
    return std::nullopt;
}

// The text is judged first because FindCursor needs to know which scan lines to leave out. The
// result is a copy, so it stays valid while the run goes on and changes the screen.
View Look() {
    View view;
    view.text_shown = TextShown();
    view.cursor = FindCursor(view.text_shown);
    view.saved = scenario::CopyOf(SavedScreen);
    view.cells = LiveCells(view.saved);
    return view;
}

struct Session {
    HeadlessResult result;
    // Keyed by the tag of each {check}. A tag that the script did not reach is absent, and at()
    // then throws, which fails the test.
    std::map<std::string, View, std::less<>> at;
    bool returned = false; // EditMenu returned, and then the run looked:
    View after_return;
};

// `dir`: the current folder for the file dialogs; empty, unchanged.
Session RunEdit(const std::string& keys, const CellSet& cells = {}, const std::string& dir = {}) {
    Session session;
    HeadlessOptions options;
    options.keys = keys;
    options.dir = dir;
    options.keep_trace = true;
    // Called during RunHeadless, so the reference to session holds. A tag used twice in one script
    // keeps the later view.
    options.on_check = [&session](std::string_view tag) { session.at[std::string(tag)] = Look(); };
    // Start-up as far as the menus need it, then the prepared field.
    session.result = RunHeadless(options, [&] {
        fields::BuildTables();
        SetVideoMode(4);
        BufferedMode = true;
        // The grid is cleared before the cells are set, so the field holds exactly the cells the
        // test passed in.
        ClearGrid();
        for (const auto& [x, y] : cells) {
            SetCell(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
        }
        EditMenu();
        // Reached only if EditMenu returns. When the script runs out while the menu still waits,
        // the run ends with status 3 and the flag stays false.
        session.returned = true;
        session.after_return = Look();
    });
    return session;
}

std::string Keys(const char* key, int times) {
    return scenario::Repeat(key, times);
}

// Keys that take the cursor from where the menu starts it, (80, 50), to (x, y).
std::string PathTo(int x, int y) {
    // Goes up or down first, then sideways, without diagonal keys. For (10, 10) that is 40 times
    // Up and 70 times Left. For rows 1 to 99 and columns 0 to 159 the path meets no edge rule, so
    // the cursor lands where the count says.
    std::string keys = y < 50 ? Keys("{Up}", 50 - y) : Keys("{Down}", y - 50);
    keys += x < 80 ? Keys("{Left}", 80 - x) : Keys("{Right}", x - 80);
    return keys;
}

// The cells within `reach` of (x, y), wrapping at all four edges.
CellSet Block(int x, int y, int reach) {
    CellSet cells;
    for (int i = -reach; i <= reach; ++i) {
        for (int j = -reach; j <= reach; ++j) {
            // In C++ the remainder of a negative number is not positive, so the grid size is added
            // first: column 0 - 4 becomes 156 and row 1 - 4 becomes 97.
            cells.insert({(x + i + GridColumns) % GridColumns, (y + j + GridRows) % GridRows});
        }
    }
    return cells;
}

// Takes its first set by value, so the caller's set stays whole and can serve again as the
// starting field.
CellSet Without(CellSet cells, const CellSet& gone) {
    for (const Cell& cell : gone) {
        cells.erase(cell);
    }
    return cells;
}

// Gives a missing cursor a text of its own, so that it compares unequal to any place and a failure
// message says what was found.
std::string Where(const std::optional<Cell>& cursor) {
    return cursor ? Describe(CellSet{*cursor}) : "no cursor";
}

// ---- Tests --------------------------------------------------------------------------------

TEST(EditMenu, OnEntryTheTextShowsAndTheCursorIsAt80_50) {
    // One live cell lies under the cursor and one under the menu text; neither drawing may alter
    // the field itself.
    const Session s = RunEdit("{check entry}{F1}", {{80, 50}, {3, 3}});
    const View& entry = s.at.at("entry");
    EXPECT_TRUE(entry.text_shown);
    EXPECT_EQ(Where(entry.cursor), "(80,50)");
    EXPECT_EQ(Describe(entry.cells), "(3,3)(80,50)");
}

TEST(EditMenu, TextLinesAsPrinted) {
    const auto lines =
        scenario::Printed(RunEdit("{F1}").result.trace, scenario::UnfinishedLine::Dropped);
    // Stops the test here if the count differs, since the loop below indexes lines up to 5.
    ASSERT_EQ(lines.size(), 6u);
    const std::string expected[6] = {
        std::string(10, ' ') + "-- Edit Menu --" + std::string(13, ' '),
        "\x18 \x19 \x1b \x1a moves box   Clears all cells",
        "<INS> adds a cell   Reads a disk file ",
        "<DEL> zaps a cell   Writes a disk file",
        "Adds random cells   Single step  ",
        "      <F1> for the main menu. ",
    };
    // The longest line has 38 characters, below the 40 columns of mode 4, so no line wraps and the
    // menu keeps to six rows.
    const std::size_t lengths[6] = {38, 36, 38, 38, 33, 30};
    // The title holds the capitals E and M, yet its entry is empty: it is written without
    // highlighting. The arrows and the "C" are separate literals because C is a hex digit and
    // would be read as part of \x1a.
    const char* highlighted[6] = {"",
                                  "\x18\x19\x1b\x1a"
                                  "C",
                                  "<INS>R",
                                  "<DEL>W",
                                  "AS",
                                  "<F1>"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[i].text, expected[i]) << "line " << i + 1;
        EXPECT_EQ(lines[i].text.size(), lengths[i]) << "line " << i + 1;
        EXPECT_EQ(scenario::Highlighted(lines[i]), highlighted[i]) << "line " << i + 1;
    }
}

// The cursor is brought to `start` over a field of `cells`; `keys` must then leave it at `end`
// with the field equal to `expected`.
struct KeyCase {
    const char* name;
    Cell start;
    const char* keys;
    CellSet cells;
    Cell end;
    CellSet expected;
};

// Rows stop at 1 and 99 while columns wrap between 0 and 159, and a diagonal key applies the two
// rules separately: Home at (0, 1) keeps the row but goes to column 159. Ins and Del may be
// repeated without further effect, while Enter and F3 toggle the cell.
TEST(EditMenu, KeyTable) {
    // Each block is 9 by 9 cells and D clears the 5 by 5 in its middle. The 56 cells left around
    // it show that nothing beyond a reach of 2 is cleared, also where the block wraps over an
    // edge.
    const CellSet middle = Block(80, 50, 4);
    const CellSet row1 = Block(80, 1, 4);
    const CellSet row99 = Block(80, 99, 4);
    const CellSet column0 = Block(0, 50, 4);
    const CellSet corner = Block(0, 1, 4);
    const CellSet far_corner = Block(159, 99, 4);
    // clang-format off
    const KeyCase cases[] = {
        {"Right",                    {80, 50}, "{Right}", {}, {81, 50}, {}},
        {"Left",                     {80, 50}, "{Left}",  {}, {79, 50}, {}},
        {"Up",                       {80, 50}, "{Up}",    {}, {80, 49}, {}},
        {"Down",                     {80, 50}, "{Down}",  {}, {80, 51}, {}},
        {"PgUp: up and right",       {10, 10}, "{PgUp}",  {}, {11, 9},  {}},
        {"PgDn: down and right",     {10, 10}, "{PgDn}",  {}, {11, 11}, {}},
        {"Home: up and left",        {10, 10}, "{Home}",  {}, {9, 9},   {}},
        {"End: down and left",       {10, 10}, "{End}",   {}, {9, 11},  {}},
        {"Up at row 1 stays",        {80, 1},  "{Up}",    {}, {80, 1},  {}},
        {"Down at row 99 stays",     {80, 99}, "{Down}",  {}, {80, 99}, {}},
        {"Left at column 0 wraps",   {0, 50},  "{Left}",  {}, {159, 50}, {}},
        {"Right at column 159 wraps", {159, 50}, "{Right}", {}, {0, 50}, {}},
        {"Home at (0, 1)",           {0, 1},   "{Home}",  {}, {159, 1}, {}},
        {"PgDn at (159, 99)",        {159, 99}, "{PgDn}", {}, {0, 99},  {}},
        {"PgUp at (159, 1)",         {159, 1}, "{PgUp}",  {}, {0, 1},   {}},
        {"End at (0, 99)",           {0, 99},  "{End}",   {}, {159, 99}, {}},
        {"Ins sets the cell",        {80, 50}, "{Ins}",   {}, {80, 50}, {{80, 50}}},
        {"Ins on a live cell",       {80, 50}, "{Ins}",   {{80, 50}}, {80, 50}, {{80, 50}}},
        {"Del clears the cell",      {80, 50}, "{Del}",   {{80, 50}, {81, 50}}, {80, 50}, {{81, 50}}},
        {"Del on a dead cell",       {80, 50}, "{Del}",   {{81, 50}}, {80, 50}, {{81, 50}}},
        {"Ins, move, Ins",           {80, 50}, "{Ins}{Right}{Ins}", {}, {81, 50}, {{80, 50}, {81, 50}}},
        {"Enter on a dead cell",     {80, 50}, "{Enter}", {}, {80, 50}, {{80, 50}}},
        {"Enter on a live cell",     {80, 50}, "{Enter}", {{80, 50}}, {80, 50}, {}},
        {"Enter twice",              {80, 50}, "{Enter}{Enter}", {{80, 50}}, {80, 50}, {{80, 50}}},
        {"F3 on a dead cell",        {40, 60}, "{F3}",    {}, {40, 60}, {{40, 60}}},
        {"F3 twice",                 {40, 60}, "{F3}{F3}", {}, {40, 60}, {}},
        {"Ins at row 1, not row 0",  {80, 1},  "{Up}{Ins}", {}, {80, 1}, {{80, 1}}},
        {"D in the middle",          {80, 50}, "D", middle, {80, 50}, Without(middle, Block(80, 50, 2))},
        {"D at row 1: rows 99 to 3", {80, 1},  "D", row1, {80, 1}, Without(row1, Block(80, 1, 2))},
        {"D at row 99: rows 97 to 1", {80, 99}, "D", row99, {80, 99}, Without(row99, Block(80, 99, 2))},
        {"D at column 0: 158 to 2",  {0, 50},  "D", column0, {0, 50}, Without(column0, Block(0, 50, 2))},
        {"d at (0, 1)",              {0, 1},   "d", corner, {0, 1}, Without(corner, Block(0, 1, 2))},
        {"D at (159, 99)",           {159, 99}, "D", far_corner, {159, 99}, Without(far_corner, Block(159, 99, 2))},
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Session s =
            RunEdit(PathTo(c.start.x, c.start.y) + "{check before}" + c.keys + "{check after}{F1}",
                    c.cells);
        EXPECT_EQ(s.result.exit_status, 0);
        // Checks the way to the start first, so that a fault in moving there is not mistaken for
        // one in the key under test.
        EXPECT_EQ(Where(s.at.at("before").cursor), Where(c.start));
        EXPECT_EQ(Where(s.at.at("after").cursor), Where(c.end));
        EXPECT_EQ(Describe(s.at.at("after").cells), Describe(c.expected));
    }
}

TEST(EditMenu, DAtRowOneClearsRows99To3) {
    CellSet column80;
    // With all rows of the column live, a row cleared by mistake anywhere shows up. Row 0 must be
    // among the cleared ones, although the cursor itself cannot go there.
    for (int y = 0; y < GridRows; ++y) {
        column80.insert({80, y});
    }
    const Session s = RunEdit(PathTo(80, 1) + "D{check after}{F1}", column80);
    EXPECT_EQ(Describe(s.at.at("after").cells),
              Describe(Without(column80, {{80, 99}, {80, 0}, {80, 1}, {80, 2}, {80, 3}})));
}

// The text hides once the cursor climbs above row 25 and returns once it is below row 30.
TEST(EditMenu, TextHidesAbove25AndReturnsBelow30) {
    struct Stop {
        const char* tag;
        int row;
        bool shown;
    };
    // Rows 25 and 30 appear twice with opposite answers: between the two limits the text stays as
    // it was, shown on the way up and hidden on the way down.
    const Stop stops[] = {{"31 up", 31, true},  {"30 up", 30, true},    {"25 up", 25, true},
                          {"24 up", 24, false}, {"25 down", 25, false}, {"30 down", 30, false},
                          {"31 down", 31, true}};
    // From row 50, 19 steps up reach 31, one more 30, five more 25 and one more 24. The way back
    // takes one step to 25, five to 30 and one to 31.
    const std::string keys = Keys("{Up}", 19) + "{check 31 up}{Up}{check 30 up}" + Keys("{Up}", 5) +
                             "{check 25 up}{Up}{check 24 up}{Down}{check 25 down}" +
                             Keys("{Down}", 5) + "{check 30 down}{Down}{check 31 down}{F1}";
    // Both cells lie in rows that the text covers, so drawing and hiding it several times must
    // leave them unchanged.
    const Session s = RunEdit(keys, {{5, 5}, {30, 20}});
    for (const Stop& stop : stops) {
        const View& view = s.at.at(stop.tag);
        EXPECT_EQ(view.text_shown, stop.shown) << stop.tag;
        EXPECT_EQ(Where(view.cursor), Where(Cell{80, stop.row})) << stop.tag;
        EXPECT_EQ(Describe(view.cells), "(5,5)(30,20)") << stop.tag;
    }
}

// Five cells whose shape changes with each generation, so a step left out or made twice gives a
// different set.
const CellSet Glider = {{101, 60}, {102, 61}, {100, 62}, {101, 62}, {102, 62}};

TEST(EditMenu, StepWithTheTextShownMovesTheCursorTo20_20) {
    for (const char* step : {"{Space}", "S", "s"}) {
        SCOPED_TRACE(step);
        // The first step starts with the text shown and moves the cursor to (20,20); the second
        // starts with it hidden and must leave the cursor there.
        const Session s =
            RunEdit(std::string(step) + "{check one}" + step + "{check two}{F1}", Glider);
        const View& one = s.at.at("one");
        const View& two = s.at.at("two");
        EXPECT_FALSE(one.text_shown);
        EXPECT_FALSE(two.text_shown);
        EXPECT_EQ(Where(one.cursor), "(20,20)");
        EXPECT_EQ(Where(two.cursor), "(20,20)");
        EXPECT_EQ(Describe(one.cells), Describe(LiveCells(scenario::Evolve(FieldOf(Glider), 1))));
        // Evolved two generations from the starting field, not one from the first view, so the
        // expected cells do not depend on what the menu produced.
        EXPECT_EQ(Describe(two.cells), Describe(LiveCells(scenario::Evolve(FieldOf(Glider), 2))));
    }
}

TEST(EditMenu, StepWithTheTextHiddenKeepsTheCursor) {
    // Thirty steps up pass row 25 and hide the text. Column 70 differs from both the menu's start
    // and the (20,20) of the other case, so an unwanted move would show.
    const Session s = RunEdit(PathTo(70, 20) + "{Space}{check one}{F1}", Glider);
    const View& one = s.at.at("one");
    EXPECT_FALSE(one.text_shown);
    EXPECT_EQ(Where(one.cursor), "(70,20)");
    EXPECT_EQ(Describe(one.cells), Describe(LiveCells(scenario::Evolve(FieldOf(Glider), 1))));
}

TEST(EditMenu, ClearWipesTheFieldAndTheTextComesBackBelowRow30) {
    struct Case {
        const char* name;
        int row;
        bool shown;
    };
    // Row 28 is reached from below without passing row 25, so the text is still shown when C
    // comes. Clearing takes it away, and at row 28 it does not return.
    const Case cases[] = {{"row 50", 50, true}, {"row 28", 28, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Session s = RunEdit(PathTo(80, c.row) + "C{check after}{F1}", Glider);
        const View& after = s.at.at("after");
        EXPECT_TRUE(after.cells.empty());
        EXPECT_EQ(after.text_shown, c.shown);
        EXPECT_EQ(Where(after.cursor), Where(Cell{80, c.row}));
    }
}

// The dialogs draw over the whole screen: afterwards the cursor is back where it stood, no mark
// of theirs or of the cursor is left, and the text returns at once if the cursor is below row 30.
TEST(EditMenu, AfterTheDialogsTheCursorKeepsItsPlaceAndTheTextFollowsItsRow) {
    scratch_files::ScratchFolder folder;
    // A name line, then one "x  y" pair per live cell: a square of 2 by 2.
    scratch_files::WriteFile(folder / "BLOCK.LIF", "Block\r\n0  0\r\n1  0\r\n0  1\r\n1  1\r\n");
    const CellSet field = {{5, 60}, {120, 10}};
    CellSet with_block = field;
    // The same cells are expected in the row 28 case, because the box does not start from the Edit
    // menu's cursor.
    with_block.insert({{80, 50}, {81, 50}, {80, 51}, {81, 51}}); // the box starts centred
    struct Case {
        const char* name;
        const char* dialog_keys;
        int row;
        bool shown;
        // Refers to field or with_block above, which both outlive the cases.
        const CellSet& cells;
    };
    // clang-format off
    const Case cases[] = {
        {"R below row 30",      "rblock{Enter} ",                   50, true,  with_block},
        {"R between 25 and 30", "rblock{Enter} ",                   28, false, with_block},
        {"W below row 30",      "wsome cells{Enter}saved{Enter}  ", 50, true,  field},
        {"W between 25 and 30", "wsome cells{Enter}saved{Enter}  ", 28, false, field},
        {"R left with Esc",     "rblock{Esc}",                      50, true,  field},
        {"W left with Esc",     "wsome cells{Enter}other{Esc}",     28, false, field},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys after the path open the dialog, type into it and finish or leave it, so the
        // check comes when the Edit menu waits again.
        const Session s = RunEdit(PathTo(80, c.row) + c.dialog_keys + "{check after}{F1}", field,
                                  folder.path().string());
        EXPECT_EQ(s.result.exit_status, 0);
        const View& after = s.at.at("after");
        EXPECT_EQ(after.text_shown, c.shown);
        EXPECT_EQ(Where(after.cursor), Where(Cell{80, c.row}));
        EXPECT_EQ(Describe(after.cells), Describe(c.cells));
    }
    // The folder serves all the cases: both completed saves use one name, and the one left with
    // Esc adds no file.
    EXPECT_EQ(scratch_files::FolderNames(folder.path()).size(), 2u) << "BLOCK.LIF and the save";
}

TEST(EditMenu, RandomCellsFallInRows2To95ColumnDrawnFirst) {
    // The generator restarts with every run, so a run that draws the same sequence shows
    // where the hundred cells must fall.
    std::vector<int> random_draws;
    scenario::Run("", {}, [&] {
        for (int n = 0; n < 100; ++n) {
            // Two separate statements fix the order of the draws, column before row. Drawing the
            // row first would use the same sequence for different cells.
            random_draws.push_back(RandomInteger(GridColumns));
            random_draws.push_back(RandomInteger(94));
        }
    });
    // The cell that was live beforehand must still be there. Being a set, this also absorbs cells
    // drawn twice, so it may hold fewer than 101.
    CellSet expected = {{7, 50}};
    for (std::size_t n = 0; n < random_draws.size(); n += 2) {
        // RandomInteger(94) gives 0 to 93, and adding 2 makes that rows 2 to 95.
        expected.insert({random_draws[n], random_draws[n + 1] + 2});
    }

    for (const char* key : {"A", "a"}) {
        SCOPED_TRACE(key);
        const Session s = RunEdit(std::string(key) + "{check after}{F1}", {{7, 50}});
        const CellSet& cells = s.at.at("after").cells;
        EXPECT_EQ(Describe(cells), Describe(expected));
        for (const auto& [x, y] : cells) {
            EXPECT_TRUE(y >= 2 && y <= 95) << x << "," << y;
        }
        EXPECT_EQ(Where(s.at.at("after").cursor), "(80,50)");
    }
}

// Keys without a meaning in the menu, such as x, Tab or F2, leave it just as F1 and Esc do. After
// a key that does not leave, the menu waits for more and the script runs out.
TEST(EditMenu, LeavingKeysEraseTheCursorAndOthersKeepTheMenuOpen) {
    struct Case {
        const char* key;
        bool leaves;
    };
    // clang-format off
    const Case cases[] = {
        {"{F1}", true}, {"{Esc}", true}, {"M", true}, {"m", true}, {"x", true}, {"{Tab}", true},
        {"{Backspace}", true}, {"{F2}", true}, {"{F10}", true}, {"{Ins}", false}, {"d", false},
        {"{Up}", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The cursor stands on a live cell when the key comes.
        const Session s = RunEdit(std::string("{Right}") + c.key, {{81, 50}, {80, 51}});
        EXPECT_EQ(s.returned, c.leaves);
        EXPECT_EQ(s.result.exit_status, c.leaves ? 0 : 3); // 3: the script ran out first
        // after_return is filled only when the menu returned; otherwise it still holds its empty
        // defaults.
        if (c.leaves) {
            EXPECT_TRUE(scenario::MarkPixels(TextScanLines).empty());
            EXPECT_EQ(Describe(s.after_return.cells), "(81,50)(80,51)");
            for (const std::uint16_t word : s.after_return.saved) {
                // Each cell takes four bits of a word, and a live one sets a bit in the upper two.
                // The mask 3333h picks the lower two bits of all four cells, which must be zero in
                // a field without marks.
                EXPECT_EQ(word & 0x3333, 0) << "a mark left in SavedScreen";
            }
        }
    }
}

} // namespace
