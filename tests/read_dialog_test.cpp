// The read dialog: the box and its prompt, the names it asks for, the same pattern read from
// every format, and the failures that must leave the field as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>

#include "patterns/pattern_dialogs.h"
#include "platform/pc/files.h"
#include "tests/support/lif_dialog_fixture.h"
#include "ui/program.h"

using namespace lif_test;

namespace {

// Each cell line holds a column offset, then a row offset, both counted from 0, after a first line
// of description.
constexpr std::string_view GliderText = "Glider\r\n1  0\r\n2  1\r\n0  2\r\n1  2\r\n2  2\r\n";

const CellSet GliderCells = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

class ReadLifeFileTest : public testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // reached through another's folder_. Within a test the folder is kept, and loops over cases
    // overwrite P.LIF.
    ScratchFolder folder_;
};

// The box's side edges are marks on the grid rows, in the right pixels of its left edge
// column x0 - 1 and of its last column: where they stand tells where the box is.
struct BoxSeen {
    // The value -1 means that no mark was found. SeeBox also uses a negative x0 as its sign that
    // the first mark is still to come.
    int x0 = -1, y0 = -1, x2 = -1, y2 = -1;
    // The defaulted comparison also brings a defaulted ==, which EXPECT_EQ needs.
    auto operator<=>(const BoxSeen&) const = default;
};

// Rows from first_row on hold no prompt text.
BoxSeen SeeBox(int first_row) {
    BoxSeen box;
    // Rows are scanned from the top and each from the left, so the first mark met belongs to the
    // left edge in the box's top row. Both corners depend on this order.
    for (int y = first_row; y < GridRows; ++y) {
        for (int x = 0; x < GridColumns; ++x) {
            if ((GetCell(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) & MarkBits) !=
                0) {
                if (box.x0 < 0) {
                    // The left mark stands one column outside the box, hence x + 1. For a box at
                    // 80,50 to 81,51 the first mark is at 79,50 and sets x0 to 80; the mark at
                    // 81,50 then raises x2 to 81, and row 51 sets y2.
                    box = {x + 1, y, x, y};
                }
                // The maximum is needed because each further row meets the left edge again, which
                // would otherwise pull x2 back.
                box.x2 = std::max(box.x2, x);
                box.y2 = y;
            }
        }
    }
    return box;
}

TEST_F(ReadLifeFileTest, BoxStandsAtTheCentreAndThePatternLandsWhereItIs) {
    struct Case {
        const char* what;
        std::string text;
        std::string moves;
        BoxSeen box;    // where the box stands after the moves
        CellSet placed; // the live cells afterwards
    };
    // The starting corner fits 80 minus half the width and 50 minus half the height, halves
    // rounded down: the glider, 2 by 2, starts at 79,49 and a 1 by 1 box at 80,50. A placed cell
    // is the corner plus its offset, so offset 0,2 with the corner at 80,97 lands on 80,99.
    const Case cases[] = {
        {"description only", "d\r\n", "", {80, 50, 81, 51}, {}},
        {"single cell", "d\r\n0  0\r\n", "", {80, 50, 81, 51}, {{80, 50}}},
        {"glider", std::string(GliderText), "", {79, 49, 81, 51}, Shifted(GliderCells, 79, 49)},
        {"glider moved",
         std::string(GliderText),
         "{Right}{Right}{Down}{Left}{Up}{Up}",
         {80, 48, 82, 50},
         Shifted(GliderCells, 80, 48)},
        {"other extended keys do nothing",
         std::string(GliderText),
         "{F1}{Home}{PgDn}{Ins}{Del}",
         {79, 49, 81, 51},
         Shifted(GliderCells, 79, 49)},
        {"up stops at row 1", "d\r\n0  0\r\n", Repeat("{Up}", 60), {80, 1, 81, 2}, {{80, 1}}},
        {"down stops where the box reaches row 99",
         "d\r\n0  2\r\n",
         Repeat("{Down}", 60),
         {80, 97, 81, 99},
         {{80, 99}}},
        {"left stops at column 1",
         "d\r\n1  1\r\n",
         Repeat("{Left}", 90),
         {1, 50, 2, 51},
         {{2, 51}}},
        {"right stops where the box reaches column 159",
         "d\r\n1  1\r\n",
         Repeat("{Right}", 90),
         {158, 50, 159, 51},
         {{159, 51}}},
        {"widest pattern cannot move sideways",
         "d\r\n0  0\r\n158  0\r\n",
         "{Left}{Right}",
         {1, 50, 159, 51},
         {{1, 50}, {159, 50}}},
        {"blank last line adds no cell at the corner",
         "d\r\n1  1\r\n\r\n",
         "",
         {80, 50, 81, 51},
         {{81, 51}}},
    };
    for (const Case& c : cases) {
        WriteFile(folder_ / "P.LIF", c.text);
        // Declared inside the loop, so a check that does not run leaves -1 in every field and
        // fails the comparison below instead of passing on the previous case's box.
        BoxSeen seen;
        // The check runs after the moves and before the space that places the pattern, while the
        // box is still drawn. The scan starts at row 16, under the prompt text, or at the box's
        // own top row if that is higher; by then the text is gone, as for the box stopped at row
        // 1.
        DialogRun run =
            RunDialog(ReadLifeFile, {}, "p{Enter}" + c.moves + "{check box} ", folder_.path(),
                      [&](const DialogRun&) { seen = SeeBox(std::min(16, c.box.y0)); });
        EXPECT_EQ(run.exit_status, 0) << c.what;
        EXPECT_EQ(seen, c.box) << c.what << ": box at " << seen.x0 << "," << seen.y0;
        EXPECT_EQ(LiveCells(SavedScreen), c.placed) << c.what;
        EXPECT_TRUE(FieldIsClean()) << c.what;
    }
}

TEST_F(ReadLifeFileTest, PromptAndDescription) {
    WriteFile(folder_ / "LONG.LIF", std::string(50, 'D') + "\r\n0  0\r\n");
    DialogRun run = RunDialog(ReadLifeFile, {}, "long{Enter} ", folder_.path());
    // One unbroken search string pins the order of the lines and their ends as well as the words.
    // The final carriage return and bracket put the output back at the start of the name field.
    EXPECT_NE(run.printed.find("       -- Read a Life File --       \r\n"
                               "Give the DOS name for the saved file\r\n"
                               "that you wish to restore:     \r\n"
                               "[_       .LIF]\r["),
              std::string::npos);
    // The closing bracket straight after the fortieth letter shows that the 50 letters were cut; a
    // longer description would not match.
    EXPECT_NE(run.printed.find("[" + std::string(40, 'D') +
                               "]\r\n"
                               "Move the box to the area you want to   \r\n"
                               "restore from disk, then press <SPACE>. \r\n"),
              std::string::npos);
}

// The description and the prompt go for good at the first move after which the box corner row
// is below 15; at 15 or more they stay.
TEST_F(ReadLifeFileTest, PromptGoesOnceTheBoxComesNearIt) {
    WriteFile(folder_ / "GLIDER.LIF", GliderText);
    std::vector<bool> shown;
    // The glider's box starts at row 49, so 34 moves up bring it to row 15, the last row at which
    // the text stays. One more reaches 14 and removes it, and ten moves down to row 24 must not
    // bring it back.
    const std::string to_row_15 = Repeat("{Up}", 34);
    RunDialog(ReadLifeFile, {},
              "glider{Enter}{check}" + to_row_15 + "{check}{Up}{check}" + Repeat("{Down}", 10) +
                  "{check} ",
              folder_.path(), [&](const DialogRun&) { shown.push_back(FirstTextRowShown()); });
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into further macro arguments.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
}

TEST_F(ReadLifeFileTest, PatternOnlyAddsCells) {
    WriteFile(folder_ / "GLIDER.LIF", GliderText);
    // Cells 79,49 and 80,50 lie inside the glider's box at offsets 0,0 and 1,1, where the pattern
    // is empty. They must survive beside its five cells, so loading may not clear the box area
    // first.
    CellSet field = {{79, 49}, {80, 50}, {10, 10}};
    RunDialog(ReadLifeFile, field, "glider{Enter} ", folder_.path());
    CellSet expected = {{10, 10}, {79, 49}, {80, 49}, {80, 50},
                        {81, 50}, {79, 51}, {80, 51}, {81, 51}};
    EXPECT_EQ(LiveCells(SavedScreen), expected);
}

TEST_F(ReadLifeFileTest, MissingFileIsAskedForAgain) {
    WriteFile(folder_ / "GLIDER.LIF", GliderText);
    fs::create_directories(folder_ / "DIR.LIF");
    fs::create_directories(folder_ / "D\x7F\xC3.LIF");
    DialogRun run = RunDialog(ReadLifeFile, {},
                              "nofile{Enter}dir{Enter}no\x7F\xE9\x9B{Enter}d\x7F\xC3{Enter}"
                              "GLIDER.LIF{Enter} ",
                              folder_.path());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.printed.find("Can't find nofile.LIF\r\n       -- Read a Life File"),
              std::string::npos);
    EXPECT_NE(run.printed.find("Can't read dir.LIF: not a file\r\n       -- Read a Life File"),
              std::string::npos);
    // The typed name as every refusal shows it: what would act on a terminal, and bytes that
    // are no UTF-8, as "?".
    EXPECT_NE(run.printed.find("Can't find no???.LIF\r\n       -- Read a Life File"),
              std::string::npos)
        << run.printed;
    EXPECT_NE(run.printed.find("Can't read d??.LIF: not a file\r\n       -- Read a Life File"),
              std::string::npos)
        << run.printed;
    EXPECT_EQ(LiveCells(SavedScreen), Shifted(GliderCells, 79, 49));
}

// An entry of one's own that cannot be read is reported as such, and the collection's file of
// that name is not taken in its place.
TEST_F(ReadLifeFileTest, UnreadableLocalEntryIsReportedAndNotReplacedByTheCollection) {
    SetCollectionFolder(VIVARIX_SOURCE_DIR "/patterns/collection");
    fs::create_directories(folder_ / "GLIDER.LIF");
    // Opening a FIFO for reading normally blocks until a writer comes, so the reader has to
    // recognise it without such an open or this test would hang.
    ASSERT_EQ(mkfifo((folder_ / "BLOCK.LIF").c_str(), 0644), 0);
    DialogRun run =
        RunDialog(ReadLifeFile, {{3, 90}}, "glider{Enter}block{Enter}{Esc}", folder_.path());
    // The collection folder is a setting that outlives the dialog, so it is emptied again to keep
    // later tests from finding patterns there.
    SetCollectionFolder("");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.printed.find("Can't read glider.LIF: not a file\r\n"), std::string::npos);
    EXPECT_NE(run.printed.find("Can't read block.LIF: not a file\r\n"), std::string::npos);
    EXPECT_TRUE(run.FieldUnchanged());
}

// Esc in the name line leaves the dialog at once, also after "Can't find", placing nothing.
TEST_F(ReadLifeFileTest, EscLeavesTheDialog) {
    WriteFile(folder_ / "GLIDER.LIF", GliderText);
    const CellSet field = {{80, 50}, {81, 51}, {3, 90}};
    for (const char* keys : {"glider{Esc}", "{Esc}", "nofile{Enter}glider{Esc}"}) {
        DialogRun run = RunDialog(ReadLifeFile, field, keys, folder_.path());
        EXPECT_EQ(run.exit_status, 0) << keys; // not waiting for another key
        EXPECT_TRUE(run.FieldUnchanged()) << keys;
        EXPECT_TRUE(FieldIsClean()) << keys;
    }
}

TEST_F(ReadLifeFileTest, RelativeNamesFallBackToTheCollection) {
    SetCollectionFolder(VIVARIX_SOURCE_DIR "/patterns/collection");
    // Nothing was written to the scratch folder, so the glider can come from the collection alone.
    RunDialog(ReadLifeFile, {}, "Glider{Enter} ", folder_.path());
    SetCollectionFolder("");
    EXPECT_EQ(LiveCells(SavedScreen), Shifted(GliderCells, 79, 49));
}

TEST_F(ReadLifeFileTest, OnlyReadableRegularFilesAreFound) {
    WriteFile(folder_ / "GLIDER.LIF", GliderText);
    fs::create_directories(folder_ / "DIR.LIF");
    // The names below are relative and the current folder belongs to the whole process, so it is
    // saved here and put back at the end. The checks between are EXPECTs, which do not leave the
    // test early on failure.
    fs::path previous = fs::current_path();
    fs::current_path(folder_.path());
    EXPECT_NE(FindReadTarget("GLIDER.LIF").path, "");
    EXPECT_NE(FindReadTarget("glider.lif").path, "");
    EXPECT_EQ(FindReadTarget("DIR.LIF").path, "");
    EXPECT_EQ(FindReadTarget("").path, "");
    EXPECT_EQ(FindReadTarget("MISSING.LIF").path, "");
    fs::current_path(previous);
}

// A file that cannot be used shows why, waits for a key, and places no cell at all, even when
// its first lines were good.
TEST_F(ReadLifeFileTest, FailureIsShownAndTheFieldSurvives) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"token that is no integer", "d\r\n1  1\r\n2  2\r\n3  three\r\n",
         "Can't read p.LIF:\r\nnot a .LIF pattern:\r\nline 4 is not a cell line\r\n"},
        {"offset outside the format", "d\r\n1  1\r\n0  99\r\n",
         "Can't read p.LIF:\r\nnot a .LIF pattern:\r\nline 3: offset out of range\r\n"},
        {"negative offset", "d\r\n1  1\r\n-1  5\r\n",
         "Can't read p.LIF:\r\nnot a .LIF pattern:\r\nline 3: offset out of range\r\n"},
    };
    const CellSet field = {{80, 50}, {81, 51}, {3, 90}};
    for (const Case& c : cases) {
        WriteFile(folder_ / "P.LIF", c.text);
        // Starts as false, so the test also fails if the dialog never reaches the check between
        // the message and the key.
        bool waited_with_field_intact = false;
        DialogRun run = RunDialog(
            ReadLifeFile, field, "p{Enter}{check message}x", folder_.path(),
            [&](const DialogRun& so_far) { waited_with_field_intact = so_far.FieldUnchanged(); });
        EXPECT_EQ(run.exit_status, 0) << c.what;
        EXPECT_NE(run.printed.find(c.message), std::string::npos) << c.what << run.printed;
        EXPECT_TRUE(waited_with_field_intact) << c.what;
        // Checked a second time because the first look came before the key: leaving the dialog
        // must not place the good first lines either.
        EXPECT_TRUE(run.FieldUnchanged()) << c.what;
        EXPECT_TRUE(FieldIsClean()) << c.what;
    }
}

// A pattern as wide as the field stands at its own columns: its box starts at column 0, its
// left side drawn in the margin of column 159 with its right side, and moves up and down only.
TEST_F(ReadLifeFileTest, FullWidthPatternStandsAtItsOwnColumns) {
    // With a largest offset of 159, the usual centring would start at column 1 and end at 160,
    // outside the field, so the box starts at 0. SeeBox expects the left mark one column before
    // the box, which does not exist here, and the test therefore looks at single cells.
    WriteFile(folder_ / "P.LIF", "d\r\n0  0\r\n80  2\r\n159  4\r\n");
    bool box_at_own_columns = false;
    DialogRun run = RunDialog(ReadLifeFile, {}, "p{Enter}{check}{Left}{Right}{Up}{Up} ",
                              folder_.path(), [&](const DialogRun&) {
                                  // The box's top line runs above row 48 from column 0 to 159.
                                  box_at_own_columns = (GetCell(0, 147) & MarkBits) != 0 &&
                                                       (GetCell(159, 147) & MarkBits) != 0 &&
                                                       (GetCell(159, 48) & MarkBits) != 0;
                              });
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(box_at_own_columns);
    // The height of 4 puts the corner at row 48, and two moves up make it 46, so row offsets 0, 2
    // and 4 land on 46, 48 and 50. The columns equal the file's own, since left and right had no
    // effect.
    EXPECT_EQ(LiveCells(SavedScreen), (CellSet{{0, 46}, {80, 48}, {159, 50}}));
    EXPECT_TRUE(FieldIsClean());
}

// Run as root, permission bits would not stop a read: a file far beyond any pattern's size
// (sparse, so it costs no disk space) stands for a file that cannot be read.
TEST_F(ReadLifeFileTest, UnreadableFileIsShownAndTheFieldSurvives) {
    WriteFile(folder_ / "HUGE.LIF", "");
    // Growing the empty file sets its length without writing data; twice the limit puts it clearly
    // past what the reader accepts.
    fs::resize_file(folder_ / "HUGE.LIF", 2 * MaxTextFileBytes);
    DialogRun run = RunDialog(ReadLifeFile, {{80, 50}}, "huge{Enter}x", folder_.path());
    EXPECT_EQ(run.exit_status, 0);
    // The size reason follows the file name directly, without the "not a .LIF pattern" line that a
    // parse failure adds.
    EXPECT_NE(run.printed.find("Can't read huge.LIF:\r\nfile too large\r\n"), std::string::npos);
    EXPECT_TRUE(run.FieldUnchanged());
}

// One R-pentomino in every format, each read by the Edit menu's R and the name a user types.
struct SameFile {
    const char* typed; // the name as typed
    const char* file;  // the file's name on disk
    const char* text;
};

// clang-format off
const SameFile RPentomino[] = {
    {"rpento",       "RPENTO.LIF",   "R-pentomino\r\n1  0\r\n2  0\r\n0  1\r\n1  1\r\n1  2\r\n"},
    {"rpento.rle",   "RPENTO.RLE",   "#N R-pentomino\r\nx = 3, y = 3, rule = B3/S23\r\nb2o$2o$bo!\r\n"},
    {"RPENTO.CELLS", "rpento.cells", "!Name: R-pentomino\r\n.OO\r\nOO.\r\n.O.\r\n"},
    {"rpento5",      "RPENTO5.LIF",  "#Life 1.05\r\n#D R-pentomino\r\n#N\r\n#P -1 -1\r\n.**\r\n**.\r\n.*.\r\n"},
    {"rpento6",      "RPENTO6.LIF",  "#Life 1.06\r\n#D R-pentomino\r\n0 -1\r\n1 -1\r\n-1 0\r\n0 0\r\n0 1\r\n"},
};
// clang-format on

const CellSet RPentominoCells = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {1, 2}};

TEST_F(ReadLifeFileTest, EveryFormatPlacesTheSameCells) {
    for (const SameFile& f : RPentomino) {
        WriteFile(folder_ / f.file, f.text);
        std::string keys = "r";
        keys += f.typed;
        keys += "{Enter}{Right} m";
        DialogRun run = RunDialog(EditMenu, {}, keys, folder_.path());
        EXPECT_EQ(run.exit_status, 0) << f.file;
        EXPECT_NE(run.printed.find("[R-pentomino]\r\nMove the box"), std::string::npos) << f.file;
        EXPECT_EQ(LiveCells(SavedScreen), Shifted(RPentominoCells, 80, 49)) << f.file;
        EXPECT_TRUE(FieldIsClean()) << f.file;
    }
}

TEST_F(ReadLifeFileTest, RefusedFileIsShownAndTheFieldSurvives) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"P.RLE", "x = 3, y = 1, rule = B36/S23\n3o!\n",
         "Can't read p.rle:\r\nrule B36/S23 is not Life\r\n"},
        {"P.CELLS", ".O\nOO\n.x\n",
         "Can't read p.cells:\r\nnot a plaintext pattern:\r\nline 3: 'x' is not . or O\r\n"},
        {"P.LIF", "#Life 1.05\n#P 0 0\n**\n#R 34/34\n",
         "Can't read p.LIF:\r\nrule 34/34 is not Life\r\n"},
        {"P6.LIF", "#Life 1.06\n-80 0\n80 0\n",
         "Can't read p6.LIF:\r\npattern 161 x 1 is larger than the\r\nfield's 160 x 99\r\n"},
    };
    const CellSet field = {{80, 50}, {81, 51}, {3, 90}};
    for (const Case& c : cases) {
        WriteFile(folder_ / c.file, c.text);
        std::string typed = c.file;
        for (char& ch : typed) {
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        if (typed.ends_with(".lif")) {
            typed.resize(typed.size() - 4);
        }
        bool waited_with_field_intact = false;
        DialogRun run = RunDialog(
            ReadLifeFile, field, typed + "{Enter}{check message}x", folder_.path(),
            [&](const DialogRun& so_far) { waited_with_field_intact = so_far.FieldUnchanged(); });
        EXPECT_EQ(run.exit_status, 0) << c.file;
        EXPECT_NE(run.printed.find(c.message), std::string::npos) << c.file << run.printed;
        EXPECT_TRUE(waited_with_field_intact) << c.file;
        EXPECT_TRUE(run.FieldUnchanged()) << c.file;
    }
}

} // namespace
