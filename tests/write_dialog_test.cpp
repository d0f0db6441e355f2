// The write dialog: the description, the name and the area it asks for, and the files it
// writes.

#include <gtest/gtest.h>

#include <random>

#include "patterns/formats/format_choice.h"
#include "patterns/formats/lif_format.h"
#include "patterns/pattern_dialogs.h"
#include "tests/support/lif_dialog_fixture.h"

using namespace lif_test;

namespace {

// The name field as it is printed, the other formats that can be typed beside it.
constexpr std::string_view NameField = "[_       .LIF] or .rle, .cells\r[";

// Description, name, then the corner phase from (40, 50) and the stretch phase.
std::string WriteKeys(std::string_view description, std::string_view name, std::string corner,
                      std::string stretch) {
    return std::string(description) + "{Enter}" + std::string(name) + "{Enter}" + corner + " " +
           stretch + " ";
}

const CellSet GliderCells = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
const CellSet GliderAtCorner = Shifted(GliderCells, 40, 50);

TEST(WriteLifeFile, GliderExample) {
    ScratchFolder folder;
    DialogRun run =
        RunDialog(WriteLifeFile, GliderAtCorner,
                  WriteKeys("Glider", "glider", "", "{Right}{Right}{Down}{Down}"), folder.path());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(FileText(folder / "glider.LIF"),
              "Glider\r\n1  0\r\n2  1\r\n0  2\r\n1  2\r\n2  2\r\n");
    EXPECT_TRUE(run.FieldUnchanged());
    EXPECT_TRUE(FieldIsClean());
    EXPECT_NE(run.printed.find("          -- Write a Life File. --\r\n"), std::string::npos);
    EXPECT_NE(run.printed.find(std::string(NameField)), std::string::npos);
    EXPECT_NE(run.printed.find("Stretch the box to cover the area to \r\n"), std::string::npos);
}

TEST(WriteLifeFile, NamesAreCompletedAndWrittenInTheCurrentFolder) {
    struct Case {
        const char* typed;
        const char* file;
    };
    const Case cases[] = {{"ABCDEFGH", "ABCDEFGH.LIF"},
                          {"ABCDEFGHI", "ABCDEFGHI.LI"},
                          {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
                          {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
                          {"pat.txt", "pat.txt"}};
    for (const Case& c : cases) {
        ScratchFolder folder;
        RunDialog(WriteLifeFile, {}, WriteKeys("d", c.typed, "", ""), folder.path());
        EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{c.file}) << c.typed;
    }
}

// An empty name, ".LIF" typed as such and a folder's name would write a hidden file, and "." or
// ".." name a folder: the name field is shown again on the next row until a file name is typed,
// after a folder's name below the reason.
TEST(WriteLifeFile, NameOfNoFileIsAskedForAgain) {
    const std::string field(NameField);
    const std::string folder_reason = "That names a folder: give a file name.\r\n";
    struct Case {
        const char* typed;
        std::string shown; // from the first name field to the corner's prompt
    };
    const Case cases[] = {
        {"{Enter}.LIF{Enter}", Repeat(field, 3)},
        {"X/{Enter}", field + folder_reason + field},
        {"X\\{Enter}", field + folder_reason + field},
        {"X\\.LIF{Enter}{Enter}", field + folder_reason + Repeat(field, 2)},
        {".{Enter}", field + folder_reason + field},
        {"..{Enter}", field + folder_reason + field},
        {"X/.{Enter}", field + folder_reason + field},
        {"X\\..{Enter}", field + folder_reason + field},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        fs::create_directories(folder / "X");
        DialogRun run =
            RunDialog(WriteLifeFile, GliderAtCorner,
                      std::string("d{Enter}") + c.typed + "glider{Enter}  ", folder.path());
        EXPECT_EQ(run.exit_status, 0) << c.typed;
        EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"X", "glider.LIF"}))
            << c.typed;
        EXPECT_TRUE(fs::is_empty(folder / "X")) << c.typed;
        EXPECT_NE(run.printed.find(" Give a DOS name for the save file.\r\n" + c.shown +
                                   "Move to upper left"),
                  std::string::npos)
            << c.typed << run.printed;
    }
}

// A name whose cut form loses the ending that chooses its format is asked for again with the
// reason; what is cut from another name is dropped as ever.
TEST(WriteLifeFile, NamesTooLongForTheirFormatAreAskedForAgain) {
    struct Case {
        const char* typed;
        const char* reason; // "" when the name is taken at once
        const char* file;   // written after "glider.rle" when asked again
    };
    // clang-format off
    const Case cases[] = {
        {"pattern.cells",  "name too long for .cells:\r\nat most 12 characters\r\n", "glider.rle"},
        {"GUN1.CELLS.X",   "",                                                    "GUN1.CELLS.X"},
        {"longname1.rle",  "name too long for .rle:\r\nat most 12 characters\r\n",   "glider.rle"},
        {"LONGNAME.RLE",   "",                                                    "LONGNAME.RLE"},
        {"abcdef.cells",   "",                                                    "abcdef.cells"},
        {"abcdefg.cells",  "name too long for .cells:\r\nat most 12 characters\r\n", "glider.rle"},
        {"longername.lif", "",                                                    "longername.l"},
        {"ABCDEFGHIJKLM",  "",                                                    "ABCDEFGHIJKL"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ScratchFolder folder;
        const bool again = *c.reason != '\0';
        DialogRun run = RunDialog(WriteLifeFile, GliderAtCorner,
                                  std::string("Glider{Enter}") + c.typed + "{Enter}" +
                                      (again ? "glider.rle{Enter}" : "") + "  ",
                                  folder.path());
        EXPECT_EQ(run.exit_status, 0) << c.typed;
        EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{c.file}) << c.typed;
        const std::string asked = again ? std::string(NameField) + c.reason : "";
        EXPECT_NE(run.printed.find(" Give a DOS name for the save file.\r\n" + asked +
                                   std::string(NameField) + "Move to upper left"),
                  std::string::npos)
            << c.typed << run.printed;
    }
}

// Esc in either typed line leaves the dialog at once: no file is written or replaced, and the
// field is as it was.
TEST(WriteLifeFile, EscLeavesTheDialog) {
    struct Case {
        const char* what;
        const char* keys;
    };
    const Case cases[] = {
        {"in the description", "Glid{Esc}"},
        {"in the empty description", "{Esc}"},
        {"in the name", "Glider{Enter}A{Esc}"},
        {"in the name asked for again", "Glider{Enter}{Enter}{Esc}"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        WriteFile(folder / "A.LIF", "old\r\n0  0\r\n");
        DialogRun run = RunDialog(WriteLifeFile, GliderAtCorner, c.keys, folder.path());
        EXPECT_EQ(run.exit_status, 0) << c.what; // not waiting for another key
        EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"A.LIF"}) << c.what;
        EXPECT_EQ(FileText(folder / "A.LIF"), "old\r\n0  0\r\n") << c.what;
        EXPECT_TRUE(run.FieldUnchanged()) << c.what;
        EXPECT_TRUE(FieldIsClean()) << c.what;
    }
}

TEST(WriteLifeFile, AreasAndDescriptions) {
    struct Case {
        const char* what;
        CellSet field;
        std::string keys;
        std::string file;
    };
    const std::string long_description(50, 'x');
    const Case cases[] = {
        {"empty description", {}, WriteKeys("", "A", "", ""), "\r\n"},
        {"description cut to 40",
         {},
         WriteKeys(long_description, "A", "", ""),
         std::string(40, 'x') + "\r\n"},
        {"area without live cells",
         {{39, 50}, {43, 50}},
         WriteKeys("d", "A", "", "{Right}{Right}"),
         "d\r\n"},
        {"one-cell area, cell live", {{40, 50}}, WriteKeys("d", "A", "", ""), "d\r\n0  0\r\n"},
        {"far corner above", GliderAtCorner, WriteKeys("d", "A", "", "{Right}{Right}{Up}"),
         "d\r\n"},
        {"far corner left", GliderAtCorner, WriteKeys("d", "A", "", "{Left}{Down}{Down}"), "d\r\n"},
        {"far corner wrapped past column 159",
         {{150, 60}},
         WriteKeys("d", "A", Moves(40, 50, 150, 60), Repeat("{Right}", 10) + "{Down}"),
         "d\r\n"},
        {"other extended keys do nothing", GliderAtCorner,
         WriteKeys("d", "A", "{F1}{Home}{PgUp}", "{Right}{End}{Right}{Down}{Ins}{Down}{Del}"),
         "d\r\n1  0\r\n2  1\r\n0  2\r\n1  2\r\n2  2\r\n"},
        {"Esc ends a phase as Space does", GliderAtCorner,
         "d{Enter}A{Enter}{Esc}{Right}{Right}{Down}{Down}{Esc}",
         "d\r\n1  0\r\n2  1\r\n0  2\r\n1  2\r\n2  2\r\n"},
        {"corner in column 0",
         {{0, 50}, {159, 50}, {1, 51}},
         WriteKeys("d", "A", Repeat("{Left}", 40), "{Right}{Down}"),
         "d\r\n0  0\r\n1  1\r\n"},
        {"largest area",
         {{0, 1}, {159, 99}, {80, 50}},
         WriteKeys("d", "A", Repeat("{Left}", 40) + Repeat("{Up}", 49),
                   Repeat("{Right}", 159) + Repeat("{Down}", 98)),
         "d\r\n0  0\r\n80  49\r\n159  98\r\n"},
        // The stretch prompt still stands over rows 0 to 7 here; the cell is judged by the
        // field alone.
        {"one-cell area under the prompt, dead",
         {},
         WriteKeys("d", "A", Repeat("{Up}", 47), ""),
         "d\r\n"},
        {"one-cell area under the prompt, live",
         {{40, 3}},
         WriteKeys("d", "A", Repeat("{Up}", 47), ""),
         "d\r\n0  0\r\n"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        DialogRun run = RunDialog(WriteLifeFile, c.field, c.keys, folder.path());
        EXPECT_EQ(run.exit_status, 0) << c.what;
        EXPECT_EQ(FileText(folder / "A.LIF"), c.file) << c.what;
        EXPECT_TRUE(run.FieldUnchanged()) << c.what;
        EXPECT_TRUE(FieldIsClean()) << c.what;
    }
}

// The prompt of each phase goes for good at the first arrow key after which the corner row
// (the fixed corner's, in the stretch phase) is below 15; at 15 or more it stays.
TEST(WriteLifeFile, PromptGoesOnceTheCornerComesNearIt) {
    struct Case {
        const char* what;
        std::string keys; // with a {check} wherever the prompt is looked for
        std::vector<bool> shown;
    };
    const std::string to_row_15 = Repeat("{Up}", 35);
    const Case cases[] = {
        {"corner at row 15",
         to_row_15 + "{check} " + "{check}{Right}{Down}{check} ",
         {true, true, true}},
        {"corner at row 14",
         to_row_15 + "{Up}{check} " + "{check}{Right}{check} ",
         {false, true, false}},
        {"corner back down after row 14",
         to_row_15 + "{Up}" + Repeat("{Down}", 5) + "{check} " + "{Right}{check} ",
         {false, true}},
        {"far corner above row 15, corner at row 15",
         to_row_15 + " " + Repeat("{Up}", 5) + "{check} ",
         {true}},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        std::vector<bool> shown;
        DialogRun run = RunDialog(WriteLifeFile, {}, "d{Enter}A{Enter}" + c.keys, folder.path(),
                                  [&](const DialogRun&) { shown.push_back(FirstTextRowShown()); });
        EXPECT_EQ(run.exit_status, 0) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST(WriteLifeFile, ReplacesAFileOfThatNameInAnyLetterCase) {
    ScratchFolder folder;
    WriteFile(folder / "GLIDER.LIF", "an older and much longer pattern file\r\n0  0\r\n1  1\r\n");
    RunDialog(WriteLifeFile, GliderAtCorner, WriteKeys("New", "glider", "", ""), folder.path());
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"GLIDER.LIF"});
    EXPECT_EQ(FileText(folder / "GLIDER.LIF"), "New\r\n");
}

// Run as root here, permission bits would not stop the write: the failures come from a folder
// that does not exist and from a folder that holds the file's name.
TEST(WriteLifeFile, FailureIsShownAndTheFieldSurvives) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"NODIR\\X", "Can't write NODIR\\X.LIF:\r\nno such folder\r\n"},
        {"TAKEN", "Can't write TAKEN.LIF:\r\na folder has that name\r\n"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        fs::create_directories(folder / "TAKEN.LIF");
        bool waited_with_field_intact = false;
        DialogRun run = RunDialog(
            WriteLifeFile, GliderAtCorner,
            WriteKeys("d", c.typed, "", "{Right}{Right}{Down}{Down}") + "{check message}x",
            folder.path(),
            [&](const DialogRun& so_far) { waited_with_field_intact = so_far.FieldUnchanged(); });
        EXPECT_EQ(run.exit_status, 0) << c.typed;
        EXPECT_NE(run.printed.find(c.message), std::string::npos) << c.typed << run.printed;
        EXPECT_TRUE(waited_with_field_intact) << c.typed;
        EXPECT_TRUE(run.FieldUnchanged()) << c.typed;
        EXPECT_TRUE(FieldIsClean()) << c.typed;
        EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"TAKEN.LIF"}) << c.typed;
        EXPECT_TRUE(fs::is_empty(folder / "TAKEN.LIF")) << c.typed;
    }
}

// Written, then read onto an empty field at the corner of the box the file gives, an area
// gives back its cells in every format. .LIF keeps the offsets from the area's corner; RLE and
// plaintext, as other Life programs write them, hold the live cells' bounding box.
TEST(WriteLifeFile, RoundTripThroughTheReader) {
    std::mt19937 random(2024);
    for (const char* name : {"AREA", "AREA.RLE", "AREA.CELLS"}) {
        for (int round = 0; round < 8; ++round) {
            CellSet field;
            for (int i = 0; i < 400; ++i) {
                field.insert(
                    {static_cast<int>(random() % 160), 1 + static_cast<int>(random() % 99)});
            }
            int x1 = 1 + static_cast<int>(random() % 140);
            int y1 = 1 + static_cast<int>(random() % 80);
            int x2 = x1 + 1 + static_cast<int>(random() % static_cast<unsigned>(159 - x1));
            int y2 = y1 + 1 + static_cast<int>(random() % static_cast<unsigned>(99 - y1));
            ScratchFolder folder;
            RunDialog(WriteLifeFile, field,
                      WriteKeys("Round trip", name, Moves(40, 50, x1, y1), Moves(x1, y1, x2, y2)),
                      folder.path());
            CellSet expected;
            int left = x1;
            int top = y1;
            if (WrittenFormatOf(name) != PatternFormat::Lif) {
                left = 159;
                top = 99;
            }
            for (Cell c : LiveCells(SavedScreen)) {
                if (c.x >= x1 && c.x <= x2 && c.y >= y1 && c.y <= y2) {
                    expected.insert(c);
                    left = std::min(left, c.x);
                    top = std::min(top, c.y);
                }
            }

            std::string file = CompleteLifName(name);
            Pattern saved;
            ASSERT_EQ(ParsePatternFile(file, FileText(folder / file), saved), "") << name;
            int x0 = 80 - saved.width / 2;
            int y0 = 50 - saved.height / 2;
            DialogRun load = RunDialog(
                ReadLifeFile, {}, std::string(name) + "{Enter}" + Moves(x0, y0, left, top) + " ",
                folder.path());
            EXPECT_EQ(load.exit_status, 0) << name << " round " << round;
            EXPECT_EQ(LiveCells(SavedScreen), expected) << name << " round " << round;
            EXPECT_TRUE(FieldIsClean()) << name << " round " << round;
        }
    }
}

// A full-width area reads back at its own columns in every format, and a .LIF file whose
// description is the first line of Life 1.05 or 1.06 reads back as the .LIF file it is.
TEST(WriteLifeFile, FullWidthAreasAndLifeDescriptionsReadBack) {
    struct Case {
        const char* description;
        const char* name;
    };
    const Case cases[] = {{"Wide", "WIDE"},       {"Wide", "WIDE.RLE"},   {"Wide", "WIDE.CELLS"},
                          {"#Life 1.05", "WIDE"}, {"#Life 1.06", "WIDE"}, {"#Life 1.06", "W.RLE"}};
    const CellSet field = {{0, 10}, {159, 12}, {80, 11}, {3, 40}};
    for (const Case& c : cases) {
        ScratchFolder folder;
        RunDialog(WriteLifeFile, field,
                  WriteKeys(c.description, c.name, Moves(40, 50, 0, 10), Moves(0, 10, 159, 12)),
                  folder.path());
        DialogRun load =
            RunDialog(ReadLifeFile, {}, std::string(c.name) + "{Enter}" + Repeat("{Up}", 39) + " ",
                      folder.path());
        EXPECT_EQ(load.exit_status, 0) << c.name << c.description;
        EXPECT_NE(load.printed.find(std::string("[") + c.description + "]"), std::string::npos)
            << c.name << c.description;
        EXPECT_EQ(LiveCells(SavedScreen), (CellSet{{0, 10}, {159, 12}, {80, 11}}))
            << c.name << c.description;
        EXPECT_TRUE(FieldIsClean()) << c.name << c.description;
    }
}

} // namespace
