// .LIF: the text rules of its reader, the reasons for malformed files, the text its writer
// gives and the completion of typed names.

#include <gtest/gtest.h>

#include "patterns/formats/lif_format.h"
#include "tests/support/format_cases.h"

using namespace format_test;

namespace {

// Runs the .LIF reader, writer and name completion through tables of inputs and expected results.
// A text passes the reader when ParseLif returns an empty reason; the filled Pattern is then
// compared field by field, while for a malformed text only the reason is compared. The writer's
// test goes the other way, from cells set with MarkLive to the whole text. The tests share
// constants only, so each can run alone.
constexpr std::string_view GliderText = "Glider\r\n1  0\r\n2  1\r\n0  2\r\n1  2\r\n2  2\r\n";

TEST(ParseLif, TextRules) {
    struct Case {
        const char* what;
        std::string text;
        std::string description;
        CellSet cells;
        // The largest column offset, not a count of columns, and at least 1: the glider fills
        // columns 0 to 2 and gives 2, while a lone cell at 0 0 gives 1. The height follows the
        // same rule for rows.
        int width;
        int height;
    };
    // Numbers pair up across line ends, so 5, a blank line and 6 make one cell at 5 6. A $ starts
    // a hexadecimal number, as $1f for 31.
    const Case cases[] = {
        {"empty file", "", "", {}, 1, 1},
        {"description only", "Nothing here\r\n", "Nothing here", {}, 1, 1},
        {"description without a line end", "Nothing here", "Nothing here", {}, 1, 1},
        {"single cell at the corner", "d\r\n0  0\r\n", "d", {{0, 0}}, 1, 1},
        {"glider, CR LF", std::string(GliderText), "Glider", GliderCells, 2, 2},
        {"glider, LF", "Glider\n1  0\n2  1\n0  2\n1  2\n2  2\n", "Glider", GliderCells, 2, 2},
        {"glider, CR", "Glider\r1  0\r2  1\r0  2\r1  2\r2  2", "Glider", GliderCells, 2, 2},
        {"description over 40 characters",
         std::string(45, 'd') + "\r\n3  4\r\n",
         std::string(40, 'd'),
         {{3, 4}},
         3,
         4},
        {"blanks, tabs and text after the numbers",
         "d\r\n \t5\t \t 6  seven\r\n7 8\tx\r\n",
         "d",
         {{5, 6}, {7, 8}},
         7,
         8},
        {"hexadecimal and signs", "d\r\n$A  $1f\r\n+2  -0\r\n", "d", {{2, 0}, {10, 31}}, 10, 31},
        {"Ctrl-Z ends the file",
         "d\r\n1  1\r\n\x1A"
         "garbage  x\r\n",
         "d",
         {{1, 1}},
         1,
         1},
        {"Ctrl-Z in the description", "de\x1Ascription\r\n1  1\r\n", "de", {}, 1, 1},
        {"blank last lines add no cell", "d\r\n3  3\r\n\r\n  \t\r\n\n", "d", {{3, 3}}, 3, 3},
        {"a number may stand on a later line", "d\r\n5\r\n\r\n6\r\n", "d", {{5, 6}}, 5, 6},
        {"the file ends before the row", "d\r\n5", "d", {{5, 0}}, 5, 1},
        {"both far offsets", "d\r\n159  98\r\n", "d", {{159, 98}}, 159, 98},
        {"duplicate cell lines", "d\r\n4  4\r\n4  4\r\n", "d", {{4, 4}}, 4, 4},
    };
    for (const Case& c : cases) {
        Pattern pattern;
        ASSERT_EQ(ParseLif(c.text, pattern), "") << c.what;
        EXPECT_EQ(pattern.description, c.description) << c.what;
        EXPECT_EQ(PatternCells(pattern), c.cells) << c.what;
        EXPECT_EQ(pattern.width, c.width) << c.what;
        EXPECT_EQ(pattern.height, c.height) << c.what;
    }
}

TEST(ParseLif, MalformedFilesAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"d\r\n1  x\r\n",                 "line 2 is not a cell line"},
        {"d\r\nx  1\r\n",                 "line 2 is not a cell line"},
        {"d\r\n0  0\r\n\r\nfoo 1\r\n",    "line 4 is not a cell line"},
        {"d\r\n1\r\n2\r\nzz\r\n",         "line 4 is not a cell line"},
        {"d\r1  1\rbad\r",                "line 3 is not a cell line"},
        {"d\n1  1\n\n2,3\n",              "line 4 is not a cell line"},
        {"d\r\n1.5  2\r\n",               "line 2 is not a cell line"},
        {"d\r\n$  2\r\n",                 "line 2 is not a cell line"},
        {"d\r\n1  2x\r\n",                "line 2 is not a cell line"},
        {"d\r\n160  0\r\n",               "line 2: offset out of range"},
        {"d\r\n0  99\r\n",                "line 2: offset out of range"},
        {"d\r\n0  0\r\n-1  0\r\n",        "line 3: offset out of range"},
        {"d\r\n0  -1\r\n",                "line 2: offset out of range"},
        {"d\r\n99999999999999  0\r\n",    "line 2: offset out of range"},
        {"d\r\n3\r\n\r\n$FFFF\r\n",       "line 2: offset out of range"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Pattern pattern;
        EXPECT_EQ(ParseLif(c.text, pattern), c.reason) << c.text;
    }
}

TEST(FormatLif, GliderExample) {
    Pattern glider;
    glider.description = "Glider";
    for (Cell c : {Cell{1, 0}, Cell{2, 1}, Cell{0, 2}, Cell{1, 2}, Cell{2, 2}}) {
        MarkLive(glider, c.x, c.y);
    }
    EXPECT_EQ(FormatLif(glider), "Glider\r\n1  0\r\n2  1\r\n0  2\r\n1  2\r\n2  2\r\n");
    Pattern corners;
    // Marked before 0 0 but expected after it: the writer orders cells by position, not by the
    // order of marking.
    MarkLive(corners, 159, 98);
    MarkLive(corners, 0, 0);
    // An empty description still takes its line, because the reader takes the first line as the
    // description.
    EXPECT_EQ(FormatLif(corners), "\r\n0  0\r\n159  98\r\n");
}

TEST(CompleteLifName, DotlessNamesGetAsMuchOfTheExtensionAsFits) {
    struct Case {
        const char* typed;
        // For a name without a dot this equals the typed name plus .LIF, cut to 12 characters: 11
        // typed characters leave room for the dot alone, and 16 lose their last four.
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {"GLIDER",           "GLIDER.LIF"},
        {"ABCDEFGH",         "ABCDEFGH.LIF"},   // 8 characters: the whole extension
        {"ABCDEFGHI",        "ABCDEFGHI.LI"},   // 9: a dot and "LI"
        {"ABCDEFGHIJK",      "ABCDEFGHIJK."},
        {"ABCDEFGHIJKL",     "ABCDEFGHIJKL"},   // 12: nothing
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
        {"",                 ".LIF"},
        {"pat.txt",          "pat.txt"},
        {"A.B\\X",           "A.B\\X"},         // a dot anywhere, even in a folder
        {"SUB\\X",           "SUB\\X.LIF"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(CompleteLifName(c.typed), c.name) << c.typed;
    }
}

} // namespace
