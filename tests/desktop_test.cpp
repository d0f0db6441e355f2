// What the desktop hands the program, through the program itself: a pattern FILE on the command
// line of vivarix-headless, a dropped file and pasted text placed from the main and the Edit menu
// (the runner's {drop} and {paste} items), and the field copied as RLE ({copy}).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/grid.h"
#include "frontends/headless/headless.h"
#include "patterns/formats/format_choice.h"
#include "platform/desktop/desktop.h"
#include "platform/pc/console.h"
#include "platform/pc/files.h"
#include "platform/pc/frontend.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/golly.h"
#include "tests/support/lif_dialog_fixture.h"
#include "tests/support/scenario.h"
#include "tests/support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

using lif_test::PatternCells;
using lif_test::Shifted;
using scenario::Cell;
using scenario::CellSet;
using scenario::LiveCells;
using scratch_files::FileText;
using scratch_files::ScratchFolder;
using scratch_files::WriteFile;

const CellSet GliderCells = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
const fs::path Collection = fs::path(VIVARIX_SOURCE_DIR) / "patterns/collection";
// Its 3 x 3 box first stands with its corner at (79, 49), in the middle of the field.
const CellSet CentredGlider = Shifted(GliderCells, 79, 49);
const CellSet Seeds = {{10, 85}, {11, 85}, {12, 85}, {13, 85}, {14, 85}, {10, 86},
                       {14, 86}, {81, 50}, {82, 50}, {80, 51}, {81, 51}, {81, 52}};

constexpr std::string_view MainMenuTitle = "            -- Main Menu --           ";
constexpr std::string_view EditMenuTitle = "          -- Edit Menu --             ";

// The glider in every format and form the read dialog takes, as a file of that name would hold
// it, the name as often as not misleading; and whether bgolly reads the file too.
struct GliderFile {
    const char* name;
    const char* text;
    bool peer;
};
// clang-format off
const GliderFile GliderFiles[] = {
    {"glider.rle",   "#N Glider\r\n#O someone\r\nx = 3, y = 3, rule = B3/S23\r\nbob$2bo$3o!\r\n", true},
    {"glider.cells", "!Name: Glider\n!\n.O.\n..O\nOOO\n",                                     true},
    {"glider.lif",   "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n",                               true},
    {"glider.life",  "#Life 1.05\n#D Glider\n#N\n#P -1 -1\n.*.\n..*\n***\n",                   true},
    {"GLIDER.LIF",   "Glider\r\n1  0\r\n2  1\r\n0  2\r\n1  2\r\n2  2\r\n",                     false},
    {"gun.txt",      "#N Glider\n#C from a forum\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n",    true},
    {"my lwss.txt",  "!Name: Glider\r\n.O.\r\n..O\r\nOOO\r\n",                                true},
    {"NOEXTENSION1", "#Life 1.06\r\n0 -1\r\n1 0\r\n-1 1\r\n0 1\r\n1 1\r\n",                  true},
    {"x.lif",        "x = 3, y = 3\nbo$2bo$3o!\n",                                            true},
    {"life105.rle",  "#Life 1.05\r\n#P 0 0\r\n.*\r\n..*\r\n***\r\n",                          true},
    {"lif.cells",    "Glider\n1  0\n2  1\n0  2\n1  2\n2  2\n",                               false},
    {"bare.rle",     "0 -1\n1 0\n-1 1\n0 1\n1 1\n",                                          false},
    {"runs.cells",   "#C no header\nbo$2bo$3o!\n",                                           true},
    {"states.txt",   "x = 3, y = 3, rule = B3/S23\n.A.$2.A$3A!\n",                              true},
    {"copied.lif",   "\xEF\xBB\xBFX = 3, Y = 3, Rule = B3/S23\xC2\xA0\r\n#C a page\r\nbo$\r\n"
                     "#C between runs\r\n2bo$3o!\r\n",                                        false},
    {"indent.txt",   "    .o.\n    ..o\n    ooo\n",                                         true},
    {"far.cells",    "#Life 1.06\n1000001 1000000\n1000002 1000001\n1000000 1000002\n"
                     "1000001 1000002\n1000002 1000002\n",                                 true},
};
// clang-format on

// ---- What waits for the program -------------------------------------------------------------

// Handed patterns, named by their order, and what the program takes of them.
std::vector<std::string> TakeAllHanded() {
    std::vector<std::string> taken;
    while (PatternWaiting()) {
        taken.push_back(TakeHandedPattern().path);
    }
    return taken;
}

TEST(HandedPatterns, ANinthWhileEightWaitIsDroppedAndTheEightComeInOrder) {
    ASSERT_EQ(HandedPatternSlots, 8);
    const int status = RunProgram([] {
        std::vector<std::string> handed;
        for (int n = 1; n <= 9; ++n) {
            HandPattern(HandedPattern{std::to_string(n), "O\n", ""});
            handed.push_back(std::to_string(n));
        }
        handed.pop_back();
        EXPECT_EQ(TakeAllHanded(), handed);
        // Once one is taken, there is room for the next that comes.
        for (const char* name : {"a", "b"}) {
            HandPattern(HandedPattern{name, "O\n", ""});
        }
        EXPECT_EQ(TakeAllHanded(), (std::vector<std::string>{"a", "b"}));
    });
    EXPECT_EQ(status, 0);
}

TEST(HandedPatterns, AKeyTypedBeforeIsReadFirst) {
    const int status = RunProgram([] {
        PostKeyCode('k');
        HandPattern(HandedPattern{"p", "O\n", ""});
        ASSERT_EQ(WaitForInput(), WaitingInput::Key);
        EXPECT_EQ(ReadKey(), 'k');
        ASSERT_EQ(WaitForInput(), WaitingInput::Pattern);
        EXPECT_EQ(TakeHandedPattern().path, "p");
        // A key typed after a pattern that waits is read first all the same: keys come first.
        HandPattern(HandedPattern{"q", "O\n", ""});
        PostKeyCode('j');
        ASSERT_EQ(WaitForInput(), WaitingInput::Key);
        EXPECT_EQ(ReadKey(), 'j');
        EXPECT_EQ(TakeAllHanded(), std::vector<std::string>{"q"});
    });
    EXPECT_EQ(status, 0);
}

// ---- The command line ------------------------------------------------------------------------

struct ExecutableRun {
    int status;
    std::string errors; // what it wrote on stderr
};

ExecutableRun RunExecutable(const ScratchFolder& folder, const std::string& arguments) {
    const fs::path errors = folder / "stderr.txt";
    const std::string command = std::string(VIVARIX_BINARY_DIR) + "/vivarix-headless " + arguments +
                                " >/dev/null 2>" + errors.string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText(errors)};
}

// The live cells of a dump's field from row 24 down, below any menu text.
CellSet DumpedCellsBelowTheMenus(const fs::path& dump) {
    const std::string bytes = FileText(dump);
    scenario::Field field{};
    std::memcpy(field.data(), bytes.data(), std::min(bytes.size(), sizeof field));
    CellSet cells;
    for (const Cell c : LiveCells(field)) {
        if (c.y >= 24) {
            cells.insert(c);
        }
    }
    return cells;
}

TEST(CommandLine, TheFieldOpensOnThePatternCentredInPlaceOfTheSeeds) {
    for (const GliderFile& file : GliderFiles) {
        ScratchFolder folder;
        WriteFile(folder / file.name, file.text);
        const fs::path dump = folder / "field.bin";
        const ExecutableRun run =
            RunExecutable(folder, "--keys 'x{dump " + dump.string() + "}q' '" +
                                      (folder / file.name).string() + "'");
        EXPECT_EQ(run.status, 0) << file.name << ": " << run.errors;
        // All seeds and the centred glider lie below row 24, where the menu writes nothing.
        EXPECT_EQ(DumpedCellsBelowTheMenus(dump), CentredGlider) << file.name;
    }
}

TEST(CommandLine, WithoutAFileTheSeedsAsEver) {
    ScratchFolder folder;
    const fs::path dump = folder / "field.bin";
    EXPECT_EQ(RunExecutable(folder, "--keys 'x{dump " + dump.string() + "}q'").status, 0);
    EXPECT_EQ(DumpedCellsBelowTheMenus(dump), Seeds);
}

std::string Rows(int rows, std::string_view row) {
    std::string text;
    for (int i = 0; i < rows; ++i) {
        text += row;
    }
    return text;
}

TEST(CommandLine, AFileTheProgramWouldRefuseEndsTheRunBeforeItStarts) {
    struct Case {
        const char* what;
        const char* name;
        std::string text; // no file when empty
        const char* reason;
    };
    const Case cases[] = {
        {"missing", "none.rle", "", "not found"},
        {"not a pattern", "photo.lif", "GIF89a\r\n\x01\x02 garbage",
         "not a .LIF pattern: line 2 is not a cell line"},
        {"foreign rule", "highlife.rle", "x = 1, y = 1, rule = B36/S23\no!\n",
         "rule B36/S23 is not Life"},
        {"too wide", "wide.rle", "x = 170, y = 1\n170o!\n",
         "pattern 170 x 1 is larger than the field's 160 x 99"},
        {"too tall", "tall.cells", Rows(100, "O\n"),
         "pattern 1 x 100 is larger than the field's 160 x 99"},
        {"a bounded grid", "torus.txt", "x = 1, y = 1, rule = B3/S23:T72,48\no!\n",
         "rule B3/S23:T72,48 is a bounded grid"},
        {"a long rule, whole", "long.rle", "x = 1, y = 1, rule = B3678/S34678:P160,100\no!\n",
         "rule B3678/S34678:P160,100 is not Life"},
        {"RLE with a stray letter", "gun.txt", "x = 3, y = 1\n3q!\n",
         "not an RLE pattern: line 2: 'q' is not b, o, $ or !"},
        // A rule that would write to the terminal's clipboard (OSC 52) and ring its bell.
        {"control bytes in a rule", "osc.rle",
         "x = 1, y = 1, rule = \x1B]52;c;aGk=\x07\x9B\xC2\x9B\xFF\no!\n",
         "rule ]52;c;aGk=????? is not Life"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const fs::path file = folder / c.name;
        if (!c.text.empty()) {
            WriteFile(file, c.text);
        }
        const fs::path dump = folder / "field.bin";
        const ExecutableRun run =
            RunExecutable(folder, "--keys 'x{dump " + dump.string() + "}q' " + file.string());
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.errors, "vivarix-headless: " + file.string() + ": " + c.reason + "\n")
            << c.what;
        EXPECT_FALSE(fs::exists(dump)) << c.what << ": the program ran";
    }
}

TEST(CommandLine, TheTallestPatternThatFitsTheMiddle) {
    // 99 rows: the box's corner row is 50 - 49 = 1, its last row 99.
    ScratchFolder folder;
    WriteFile(folder / "tall.cells", Rows(99, "O\n"));
    const fs::path dump = folder / "field.bin";
    const ExecutableRun run = RunExecutable(folder, "--keys 'x{dump " + dump.string() + "}q' " +
                                                        (folder / "tall.cells").string());
    EXPECT_EQ(run.status, 0) << run.errors;
    CellSet column;
    for (int y = 24; y <= 99; ++y) {
        column.insert({80, y});
    }
    EXPECT_EQ(DumpedCellsBelowTheMenus(dump), column);
}

TEST(CommandLine, AFileWhoseNameStartsWithADashAfterTwoDashes) {
    ScratchFolder folder;
    WriteFile(folder / "-glider.rle", GliderFiles[0].text);
    const fs::path dump = folder / "field.bin";
    const std::string command = "cd " + folder.path().string() +
                                " && " VIVARIX_BINARY_DIR "/vivarix-headless --keys 'x{dump " +
                                dump.string() + "}q' -- -glider.rle";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(DumpedCellsBelowTheMenus(dump), CentredGlider);
    // Without "--" it is an option, and one the runner does not know.
    EXPECT_EQ(RunExecutable(folder, "--keys q -glider.rle").status, 2);
}

// ---- Drops and pastes --------------------------------------------------------------------

struct DesktopRun {
    int exit_status = 0;
    std::vector<std::string> printed; // the lines the teletype ended with CR LF
};

// Runs the whole program in `folder` under `keys`; `on_check` sees the field at each {check}.
DesktopRun RunProgram(const std::string& keys, const fs::path& folder,
                      const std::function<void(std::string_view)>& on_check = {}) {
    HeadlessOptions options;
    options.keys = keys;
    options.dir = folder.string();
    options.keep_trace = true;
    options.on_check = on_check;
    const HeadlessResult result = RunHeadless(options);
    return {result.exit_status, scenario::PrintedTexts(result.trace)};
}

// Runs the program and returns the live cells of the field at the script's {check}.
struct LookedRun {
    DesktopRun run;
    CellSet placed;
};

LookedRun RunAndLook(const std::string& keys, const fs::path& folder) {
    LookedRun looked;
    looked.run =
        RunProgram(keys, folder, [&](std::string_view) { looked.placed = LiveCells(SavedScreen); });
    return looked;
}

CellSet Union(CellSet cells, CellSet more) {
    cells.merge(more);
    return cells;
}

// Title page, then the main menu over an empty field: the Edit menu's C clears it.
constexpr std::string_view EmptyFieldInTheMainMenu = "xec{F1}";

TEST(DroppedFile, EachFormatIsPlacedAsTheReadDialogPlacesAFile) {
    for (const GliderFile& file : GliderFiles) {
        ScratchFolder folder;
        WriteFile(folder / file.name, file.text);
        const auto [run, placed] = RunAndLook(std::string(EmptyFieldInTheMainMenu) + "{drop " +
                                                  (folder / file.name).string() + "} {check}q",
                                              folder.path());
        EXPECT_EQ(run.exit_status, 0) << file.name;
        EXPECT_EQ(placed, CentredGlider) << file.name;
    }
}

TEST(ReadDialog, EachFileWhateverItsNameIsPlacedByTheTypedName) {
    for (const GliderFile& file : GliderFiles) {
        ScratchFolder folder;
        WriteFile(folder / file.name, file.text);
        const auto [run, placed] =
            RunAndLook("xecr" + std::string(file.name) + "{Enter} {check}{F1}q", folder.path());
        EXPECT_EQ(run.exit_status, 0) << file.name;
        EXPECT_EQ(placed, CentredGlider) << file.name;
    }
}

TEST(GollyPeer, ReadsTheSameCellsInEachFileItReads) {
    ASSERT_EQ(access(golly::Bgolly, X_OK), 0) << "bgolly is missing: run scripts/setup.sh --tests";
    for (const GliderFile& file : GliderFiles) {
        if (!file.peer) {
            continue;
        }
        ScratchFolder folder;
        WriteFile(folder / file.name, file.text);
        ASSERT_TRUE(golly::RunBgolly(folder / file.name, folder / "OUT.rle")) << file.name;
        Pattern peer;
        ASSERT_EQ(ParsePatternFile("OUT.rle", FileText(folder / "OUT.rle"), peer), "") << file.name;
        EXPECT_EQ(PatternCells(peer), GliderCells) << file.name;
    }
}

TEST(DroppedFile, ArrowsMoveTheBoxAndTheMainMenuComesBack) {
    ScratchFolder folder;
    WriteFile(folder / "g.rle", GliderFiles[0].text);
    const auto [run, placed] = RunAndLook("x{drop " + (folder / "g.rle").string() +
                                              "}{Right}{Right}{Right}{Down}{Down} {check}q",
                                          folder.path());
    EXPECT_EQ(run.exit_status, 0);
    // Laid over the seeds, as the read dialog lays a file.
    EXPECT_EQ(placed, Union(Seeds, Shifted(GliderCells, 82, 51)));
    EXPECT_EQ(scenario::Count(run.printed, "[Glider]"), 1);
    // Once when the title page went, once after the pattern was placed.
    EXPECT_EQ(scenario::Count(run.printed, MainMenuTitle), 2);
}

TEST(DroppedFile, FromTheEditMenuBackToTheEditMenu) {
    ScratchFolder folder;
    WriteFile(folder / "g.cells", GliderFiles[1].text);
    CellSet placed;
    CellSet after_insert;
    // After the placing, Down and Ins move the Edit menu's cursor and set the cell under it: the
    // menu is back.
    const DesktopRun run = RunProgram("xec{drop " + (folder / "g.cells").string() +
                                          "}{Up} {check placed}{Down}{Ins}{check ins}{F1}q",
                                      folder.path(), [&](std::string_view tag) {
                                          (tag == "placed" ? placed : after_insert) =
                                              LiveCells(SavedScreen);
                                      });
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(placed, Shifted(GliderCells, 79, 48));
    CellSet expected = placed;
    expected.insert({80, 51});
    EXPECT_EQ(after_insert, expected);
    // On entry, after C cleared it with the field, and after the placing.
    EXPECT_EQ(scenario::Count(run.printed, EditMenuTitle), 3);
}

TEST(DroppedFile, WhileTheFieldRunsTheMainMenuOpensForIt) {
    ScratchFolder folder;
    WriteFile(folder / "g.rle", GliderFiles[0].text);
    // The field runs empty; the drop comes after 5 groups of generations.
    const auto [run, placed] = RunAndLook(std::string(EmptyFieldInTheMainMenu) + "r{wait 5}{drop " +
                                              (folder / "g.rle").string() + "} {check}q",
                                          folder.path());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(placed, CentredGlider);
    // Title page, after the Edit menu, when the drop opened it, after the placing.
    EXPECT_EQ(scenario::Count(run.printed, MainMenuTitle), 4);
}

TEST(DroppedFile, WaitsUntilTheMainOrTheEditMenuTakesIt) {
    ScratchFolder folder;
    WriteFile(folder / "g.rle", GliderFiles[0].text);
    WriteFile(folder / "dot.cells", "O\n");
    WriteFile(folder / "BLOCK.LIF", "Block\r\n0  0\r\n1  0\r\n0  1\r\n1  1\r\n");
    const std::string glider = "{drop " + (folder / "g.rle").string() + "}";
    const std::string dot = "{drop " + (folder / "dot.cells").string() + "}";
    struct Case {
        const char* what;
        std::string keys;
        CellSet placed;
    };
    const Case cases[] = {
        // The key that ends the title page is drained as ever; the pattern is not.
        {"on the title page, until the first main menu", glider + "x{Up} {check}q",
         Union(Seeds, Shifted(GliderCells, 79, 48))},
        // The read dialog places its block, then the Edit menu takes the glider.
        {"while the read dialog asks for a name, until the Edit menu is back",
         "xecr" + glider + "block{Enter}{Left}{Left} {Right}{Right}{Right} {check}{F1}q",
         Union({{78, 50}, {79, 50}, {78, 51}, {79, 51}}, Shifted(GliderCells, 82, 49))},
        // The About pages keep both; the main menu takes them in the order they came.
        {"two on the About pages, one after the other",
         std::string(EmptyFieldInTheMainMenu) + "a{wait 5}" + glider + dot +
             "{wait 5}x{wait 5}x{Up}{Up}{Up}{Up} {Down}{Down} {check}q",
         Union(Shifted(GliderCells, 79, 45), {{80, 52}})},
    };
    for (const Case& c : cases) {
        const auto [run, placed] = RunAndLook(c.keys, folder.path());
        EXPECT_EQ(run.exit_status, 0) << c.what;
        EXPECT_EQ(placed, c.placed) << c.what;
    }
}

TEST(PastedText, EachFormatAsCopiedFromAPatternPage) {
    const char* texts[] = {
        "#N Glider|#O someone|x = 3, y = 3, rule = B3/S23|bob$2bo$3o!",
        "||  x = 3, y = 3|bob$|2bo$|3o!||",
        "!Name: Glider|.O.|..O|OOO",
        ".O.|..O|OOO",
        "#Life 1.06|0 -1|1 0|-1 1|0 1|1 1",
        "#Life 1.05|#D Glider|#P 0 0|.*.|..*|***",
        "Glider|1  0|2  1|0  2|1  2|2  2",
        // Life 1.06 without its first line: five cells, not a description and four.
        "0 -1|1 0|-1 1|0 1|1 1",
        "|1000001 1000000|1000002 1000001|1000000 1000002|1000001 1000002|1000002 1000002|",
        // A byte-order mark and the no-break spaces that browsers put into copied text.
        "\xEF\xBB\xBFx = 3, y = 3, rule = B3/S23\xC2\xA0|bo$2bo$3o!",
        "!Name:\xC2\xA0Glider|\xC2\xA0\xC2\xA0.O.|\xC2\xA0\xC2\xA0..O|\xC2\xA0\xC2\xA0OOO",
        "#C without a header|bo$2bo$3o!",
        "x = 3, y = 3, Rule = B3/S23|.A.$2.A$3A!",
        "  .o.|  ..o|  ooo",
        ".*.|..*|***",
    };
    ScratchFolder folder;
    for (const char* text : texts) {
        const auto [run, placed] = RunAndLook(
            std::string(EmptyFieldInTheMainMenu) + "{paste " + text + "} {check}q", folder.path());
        EXPECT_EQ(run.exit_status, 0) << text;
        EXPECT_EQ(placed, CentredGlider) << text;
    }
}

TEST(PastedText, InTheEditMenu) {
    ScratchFolder folder;
    const auto [run, placed] =
        RunAndLook("xec{paste x = 2, y = 2|2o$2o!}{Left} {check}{F1}q", folder.path());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(placed, (CellSet{{79, 50}, {80, 50}, {79, 51}, {80, 51}}));
    // On entry, after C, and after the placing.
    EXPECT_EQ(scenario::Count(run.printed, EditMenuTitle), 3);
}

// Esc takes back a dropped or pasted pattern: the box goes and the field is as it was; the read
// dialog places its pattern on Esc as on any plain key.
TEST(PlacedPattern, EscTakesBackADropOrAPasteButNotTheReadDialogsPattern) {
    ScratchFolder folder;
    WriteFile(folder / "g.rle", GliderFiles[0].text);
    WriteFile(folder / "GLIDER.LIF", GliderFiles[4].text);
    struct Case {
        const char* what;
        std::string keys;
        CellSet placed;
    };
    const Case cases[] = {
        {"a drop", "{drop " + (folder / "g.rle").string() + "}{Right}{Esc}{check}q", Seeds},
        {"a paste", "{paste x = 2, y = 2|2o$2o!}{Esc}{check}q", Seeds},
        {"a drop in the Edit menu",
         "ec{F1}e{drop " + (folder / "g.rle").string() + "}{Esc}{check}{F1}q",
         {}},
        {"the read dialog", "ecrglider{Enter}{Esc}{check}{F1}q", CentredGlider},
    };
    for (const Case& c : cases) {
        const auto [run, placed] = RunAndLook("x" + c.keys, folder.path());
        EXPECT_EQ(run.exit_status, 0) << c.what;
        EXPECT_EQ(placed, c.placed) << c.what;
    }
}

// Reads a glider from the read dialog under `keys`, with the shipped collection to read from.
DesktopRun ReadAGliderWithTheCollection(const std::string& keys, const fs::path& folder) {
    SetCollectionFolder(Collection.string());
    const auto [run, placed] = RunAndLook(keys, folder);
    SetCollectionFolder("");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(placed, CentredGlider);
    return run;
}

// Tab in the read dialog's name line lists what can be read here and in the collection, then
// asks for the name again; a typed name does what it did.
TEST(ReadDialog, TabListsTheNamesThatCanBeRead) {
    ScratchFolder folder;
    WriteFile(folder / "gun.txt", GliderFiles[5].text);
    WriteFile(folder / "notes.txt", "Shopping\nmilk, eggs\n");
    WriteFile(folder / "a name too long.rle", GliderFiles[0].text);
    WriteFile(folder / "README", GliderFiles[0].text);
    WriteFile(folder / "EMPTY.LIF", "A pattern of no cells\r\n");
    WriteFile(folder / "EMPTY.RLE", "x = 0, y = 0\r\n!\r\n");
    fs::create_directory(folder / "dir.rle");
    const DesktopRun run =
        ReadAGliderWithTheCollection("xecrglid{Tab}gun.txt{Enter} {check}{F1}q", folder.path());
    // The listing stands where the page starts, after the name field's row in the trace.
    const std::vector<std::string> expected = {
        "[_       .LIF]\r[Pattern files here:",
        "gun.txt",
        "The collection:",
        "ACORN.LIF    BEACON.LIF   BEEHIVE.LIF",
    };
    const auto at =
        std::search(run.printed.begin(), run.printed.end(), expected.begin(), expected.end());
    ASSERT_NE(at, run.printed.end()) << testing::PrintToString(run.printed);
    EXPECT_EQ(*(at + 11), "TOAD.LIF     TUB.LIF");
    EXPECT_EQ(*(at + 12), "       -- Read a Life File --       ");
    // What was typed before Tab is not taken as a name: nothing was looked for.
    EXPECT_EQ(scenario::Count(run.printed, "Can't find glid.LIF"), 0);
}

// A folder of more pattern files than the page holds: the first of them in name order, as many
// rows as the collection leaves of the page, and the dialog's own lines still below them.
TEST(ReadDialog, TabListsNoMoreNamesThanThePageHolds) {
    ScratchFolder folder;
    for (int i = 10; i < 50; ++i) {
        char name[sizeof "P10.LIF"];
        std::snprintf(name, sizeof name, "P%d.LIF", i);
        WriteFile(folder / name, GliderFiles[4].text);
    }
    const DesktopRun run =
        ReadAGliderWithTheCollection("xecr{Tab}p10{Enter} {check}{F1}q", folder.path());
    const auto at =
        std::find(run.printed.begin(), run.printed.end(), "[_       .LIF]\r[Pattern files here:");
    ASSERT_NE(at, run.printed.end()) << testing::PrintToString(run.printed);
    // 19 rows of names and headings, the dialog's three lines and its name field: 23 of the
    // screen's 25 rows.
    ASSERT_LT(at + 19, run.printed.end());
    EXPECT_EQ(*(at + 1), "P10.LIF      P11.LIF      P12.LIF");
    EXPECT_EQ(*(at + 8), "P31.LIF      P32.LIF      P33.LIF");
    EXPECT_EQ(*(at + 9), "The collection:");
    EXPECT_EQ(*(at + 18), "TOAD.LIF     TUB.LIF");
    EXPECT_EQ(*(at + 19), "       -- Read a Life File --       ");
}

TEST(ReadDialog, AfterANameNotFoundTheNameFieldTellsOfTab) {
    ScratchFolder folder;
    const DesktopRun run = ReadAGliderWithTheCollection(
        "xecrnone{Enter}{Tab}glider{Enter} {check}{F1}q", folder.path());
    EXPECT_EQ(scenario::Count(run.printed, "[_       .LIF]\r[Can't find none.LIF"), 1);
    EXPECT_EQ(
        scenario::Count(run.printed, "[_       .LIF] Tab: list of names\r[No pattern files here."),
        1);
}

// ---- Refusals leave the field as it was -----------------------------------------------------

// The reason a refusal shows on the screen: the lines from "Can't read NAME:" on, joined where
// the screen broke them, without "Can't read NAME: ".
std::string ShownReason(const std::vector<std::string>& printed) {
    const auto first = std::find_if(printed.begin(), printed.end(), [](const std::string& line) {
        return line.find("Can't read ") != std::string::npos;
    });
    if (first == printed.end()) {
        return "no refusal shown";
    }
    std::string shown = first->substr(first->find("Can't read "));
    for (auto line = first + 1; line != printed.end() && *line != "Press any key to go back." &&
                                *line != "       -- Read a Life File --       ";
         ++line) {
        shown += ' ';
        shown += *line;
    }
    return shown.substr(shown.find(": ") + 2);
}

TEST(Refusals, TheReasonIsShownAndTheFieldStaysAsItWas) {
    struct Case {
        const char* what;
        std::string handed; // the {drop} or {paste} item
        const char* shown_name;
        const char* reason;
    };
    ScratchFolder folder;
    WriteFile(folder / "highlife.rle", "x = 1, y = 1, rule = B36/S23\no!\n");
    WriteFile(folder / "big.cells", std::string(170, 'O') + "\n");
    fs::create_directory(folder / "folder.rle");
    WriteFile(folder / "osc.rle", "x = 1, y = 1, rule = B3\x1B]52;c;aGk=\x07/S23\no!\n");
    const Case cases[] = {
        {"text that is no pattern", "{paste Hello|world}", "the pasted text",
         "not a .LIF pattern: line 2 is not a cell line"},
        {"a word", "{paste hello}", "the pasted text", "no live cell in the text"},
        // Letters of RLE runs, but no "!" that would end them: a word all the same.
        {"a word of b, o and digits", "{paste boo}", "the pasted text", "no live cell in the text"},
        {"words of b, o and digits on two lines", "{paste bob|2o}", "the pasted text",
         "not a .LIF pattern: line 2 is not a cell line"},
        {"an RLE of another rule", "{paste x = 1, y = 1, rule = B36/S23|o!}", "the pasted text",
         "rule B36/S23 is not Life"},
        {"plaintext with a stray character", "{paste !Name: x|.O.|.X.}", "the pasted text",
         "not a plaintext pattern: line 3: 'X' is not . or O"},
        {"a missing file", "{drop " + (folder / "gone.rle").string() + "}", "gone.rle",
         "not found"},
        {"a folder", "{drop " + (folder / "folder.rle").string() + "}", "folder.rle", "not a file"},
        {"a file of another rule", "{drop " + (folder / "highlife.rle").string() + "}",
         "highlife.rle", "rule B36/S23 is not Life"},
        {"a file too wide", "{drop " + (folder / "big.cells").string() + "}", "big.cells",
         "pattern 170 x 1 is larger than the field's 160 x 99"},
        {"control bytes in a rule", "{drop " + (folder / "osc.rle").string() + "}", "osc.rle",
         "rule B3?]52;c;aGk=?/S23 is not Life"},
        {"pasted bare Life 1.06 with a stray line", "{paste 0 -1|1 0|-1 1|0|1 1}",
         "the pasted text", "not a Life 1.06 pattern: line 4 is not a cell line"},
    };
    for (const Case& c : cases) {
        scenario::Field before{};
        scenario::Field after{};
        const DesktopRun run =
            RunProgram("x{check before}" + c.handed + "{wait 5}{Down}{check after}q", folder.path(),
                       [&](std::string_view tag) {
                           (tag == "before" ? before : after) = scenario::CopyOf(SavedScreen);
                       });
        EXPECT_EQ(run.exit_status, 0) << c.what;
        EXPECT_EQ(LiveCells(before), Seeds) << c.what;
        EXPECT_EQ(after, before) << c.what;
        EXPECT_EQ(scenario::Count(run.printed, "Can't read " + std::string(c.shown_name) + ":"), 1)
            << c.what;
        EXPECT_EQ(ShownReason(run.printed), c.reason) << c.what;
        // Any key, typed once the page waits for it, goes back to the main menu, which takes
        // no command from it.
        EXPECT_EQ(scenario::Count(run.printed, MainMenuTitle), 2) << c.what;
    }
}

// Every door a pattern comes in by says the same of a file it cannot take: the FILE named on the
// command line, a dropped file, the read dialog and, for text, the clipboard.
TEST(Refusals, EveryDoorGivesTheSameReason) {
    struct Case {
        const char* name;
        std::string text; // pasted as well when it is short
        const char* reason;
    };
    const std::string wide = "x = 161, y = 29\no159bo28$o!\n";
    const Case cases[] = {
        {"LOOP.LIF", "", "too many levels of symbolic links"},
        {"DIR.LIF", "", "not a file"},
        {"HUGE.LIF", std::string(MaxTextFileBytes + 1, 'o'), "file too large"},
        {"NOTES.LIF", "Shopping\nmilk, eggs\n", "not a .LIF pattern: line 2 is not a cell line"},
        {"RULE.RLE", "x = 1, y = 1, rule = B3\x7F\xC3/S23\no!\n", "rule B3?\?/S23 is not Life"},
        {"WIDE.RLE", wide, "pattern 161 x 29 is larger than the field's 160 x 99"},
        {"TALL.CELLS", Rows(100, "O\n"), "pattern 1 x 100 is larger than the field's 160 x 99"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const fs::path file = folder / c.name;
        if (std::string_view(c.name) == "LOOP.LIF") {
            fs::create_symlink(c.name, file);
        } else if (c.text.empty()) {
            fs::create_directory(file);
        } else {
            WriteFile(file, c.text);
        }
        const ExecutableRun started = RunExecutable(folder, "--keys q " + file.string());
        EXPECT_EQ(started.errors, "vivarix-headless: " + file.string() + ": " + c.reason + "\n")
            << c.name << ", the command line";
        const DesktopRun dropped = RunProgram("x{drop " + file.string() + "}xq", folder.path());
        EXPECT_EQ(ShownReason(dropped.printed), c.reason) << c.name << ", dropped";
        // Esc goes back to the Edit menu from the refusal and from the name line alike.
        const DesktopRun read =
            RunProgram("xecr" + std::string(c.name) + "{Enter}{Esc}{F1}q", folder.path());
        EXPECT_EQ(read.exit_status, 0) << c.name << ", the read dialog";
        EXPECT_EQ(ShownReason(read.printed), c.reason) << c.name << ", the read dialog";
        if (!c.text.empty() && c.text.size() < 1000) {
            std::string item = c.text;
            std::replace(item.begin(), item.end(), '\n', '|');
            const DesktopRun pasted = RunProgram("x{paste " + item + "}xq", folder.path());
            EXPECT_EQ(ShownReason(pasted.printed), c.reason) << c.name << ", pasted";
        }
    }
}

// A file the host read itself (the web page's drop) is refused by its size as a file the program
// reads is: the text kept whole up to the limit, "file too large" one byte beyond it.
TEST(Refusals, BytesReadByTheHostAsTheFileReadByTheProgram) {
    ScratchFolder folder;
    for (const std::size_t size : {std::size_t{5}, MaxTextFileBytes, MaxTextFileBytes + 1}) {
        const std::string bytes(size, 'o');
        const fs::path path = folder / "f.cells";
        WriteFile(path, bytes);
        const HandedPattern read = PatternFromFile(path.string());
        const HandedPattern given = PatternFromBytes(path.string(), bytes);
        EXPECT_EQ(given.path, read.path) << size;
        EXPECT_EQ(given.reason, read.reason) << size;
        EXPECT_EQ(given.text, read.text) << size;
        EXPECT_EQ(given.reason, size > MaxTextFileBytes ? "file too large" : "") << size;
    }
}

// ---- Copying the field -------------------------------------------------------------------

// The cells of copied RLE text, as the read dialog would read them.
CellSet ReadBack(const std::string& text) {
    Pattern pattern;
    const std::string reason = ParsePatternFile("copy.rle", text, pattern);
    EXPECT_EQ(reason, "");
    return PatternCells(pattern);
}

CellSet AtOrigin(const CellSet& cells) {
    int left = GridColumns;
    int top = GridRows;
    for (const Cell c : cells) {
        left = std::min(left, c.x);
        top = std::min(top, c.y);
    }
    return Shifted(cells, -left, -top);
}

TEST(Copy, TheWholeFieldAsRleFromTheMainMenu) {
    ScratchFolder folder;
    const fs::path copy = folder / "copy.rle";
    const DesktopRun run = RunProgram("x{copy " + copy.string() + "}q", folder.path());
    EXPECT_EQ(run.exit_status, 0);
    const std::string text = FileText(copy);
    // The seeds span columns 10 to 82 and rows 50 to 86.
    EXPECT_TRUE(text.starts_with("#N\r\nx = 73, y = 37, rule = B3/S23\r\n")) << text;
    EXPECT_EQ(ReadBack(text), AtOrigin(Seeds));
    // A copy is no key: the main menu still waits for one and takes Quit.
    EXPECT_EQ(scenario::Count(run.printed, MainMenuTitle), 1);
}

TEST(Copy, WhileTheFieldRunsAtOnce) {
    ScratchFolder folder;
    const fs::path copy = folder / "copy.rle";
    std::string copied_while_running;
    // A block, which the running field keeps as it is.
    const DesktopRun run = RunProgram(
        std::string(EmptyFieldInTheMainMenu) + "{paste x = 2, y = 2|2o$2o!} r{wait 5}{copy " +
            copy.string() + "}{wait 5}{check}xq",
        folder.path(), [&](std::string_view) { copied_while_running = FileText(copy); });
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(ReadBack(copied_while_running), (CellSet{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST(Copy, InTheEditMenuAndAfterADialogOnceTheMenuIsBack) {
    ScratchFolder folder;
    const fs::path in_menu = folder / "menu.rle";
    const fs::path after_dialog = folder / "dialog.rle";
    bool copied_during_dialog = true;
    WriteFile(folder / "DOT.LIF", "Dot\r\n0  0\r\n");
    // The second copy is asked for while the read dialog reads the name.
    const DesktopRun run = RunProgram(
        "xec{Ins}{copy " + in_menu.string() + "}r{copy " + after_dialog.string() +
            "}dot{Enter}{check}{Right}{Right} {F1}q",
        folder.path(), [&](std::string_view) { copied_during_dialog = fs::exists(after_dialog); });
    EXPECT_EQ(run.exit_status, 0);
    // The cell under the cursor, the cursor's marks left out.
    EXPECT_EQ(ReadBack(FileText(in_menu)), (CellSet{{0, 0}}));
    EXPECT_FALSE(copied_during_dialog);
    // The dot at the cursor and the one placed two columns right of the box's first place.
    EXPECT_EQ(ReadBack(FileText(after_dialog)), (CellSet{{0, 0}, {2, 0}}));
}

} // namespace
