// Plaintext (.cells): what its files give or why they are refused, and the exact text its
// writer gives.

#include <gtest/gtest.h>

#include "patterns/formats/plaintext_format.h"
#include "tests/support/format_cases.h"

using namespace format_test;

namespace {

// Checks plaintext in both directions. Texts go through the shared checks and must give the
// expected description and cells or an exact reason, and patterns go through FormatPlaintext and
// must give the exact bytes. Both directions drop empty margins: the reader moves the cells to the
// origin, and the writer starts at the first live row and column.
TEST(PlaintextFiles, ReadOrRefused) {
    // Blanks before a row count as dead cells, so a shared indent vanishes with the margin, while
    // in the second row of the last case one blank and one dot put the live cell in column 2. The
    // widest row is 1 + 158 + 1 = 160 cells.
    const Reads reads[] = {
        {"glider, CR LF", "!Name: Glider\r\n!\r\n.O\r\n..O\r\nOOO\r\n", "Glider", GliderCells},
        {"glider, LF, stars", "!Name: Glider\n.*\n..*\n***", "Glider", GliderCells},
        {"glider, CR", "!Name:Glider\r.O\r..O\rOOO\r", "Glider", GliderCells},
        {"short and blank rows", ".O\n\nO\n", "", {{1, 0}, {0, 2}}},
        {"blanks at the ends of rows", ".O  \t\nO. \r\n", "", {{1, 0}, {0, 1}}},
        {"the first !Name: gives the description",
         "!a comment\n!Name:   Blinker  \n!Name: other\nOOO",
         "Blinker",
         {{0, 0}, {1, 0}, {2, 0}}},
        {"comment lines are no rows", "O\n!between\nO", "", {{0, 0}, {0, 1}}},
        {"cells moved to the origin", "...\n\n..O\n...\n\n", "", {{0, 0}}},
        {"empty file", "", "", {}},
        {"widest pattern", std::string("O").append(158, '.').append("O"), "", {{0, 0}, {159, 0}}},
        {"lower-case o", "!Name: x\n.o.\n..o\nooo\n", "x", GliderCells},
        {"indented rows, as pages show them", "    .O\n    ..O\n    OOO\n", "", GliderCells},
        {"blanks before a row are dead cells", "O\n .O\n", "", {{0, 0}, {2, 1}}},
    };
    ExpectReads("P.CELLS", reads);

    // A tab is refused before a row though allowed after one, and the reason shows it as a
    // question mark.
    const Refused refused[] = {
        {"garbage", "..x..\n", "not a plaintext pattern: line 1: 'x' is not . or O"},
        {"a blank between cells", "O\nO O\n", "not a plaintext pattern: line 2: ' ' is not . or O"},
        {"a tab before a row", "O\n\t.O\n", "not a plaintext pattern: line 2: '?' is not . or O"},
        {"too wide", std::string("O").append(159, '.').append("O"),
         "pattern 161 x 1 is larger than the field's 160 x 99"},
        {"too tall", Lines(100, "O"), "pattern 1 x 100 is larger than the field's 160 x 99"},
    };
    ExpectRefused("p.cells", refused);
}

TEST(FormatPlaintext, ExactText) {
    // Columns 5 to 7 and rows 3 to 6 give four rows of three cells. Each row is filled with dots
    // to the full width, so the last is OO. and not OO.
    const Written cases[] = {
        {"glider", PatternOf("Glider", GliderCells), "!Name: Glider\r\n.O.\r\n..O\r\nOOO\r\n"},
        {"empty, no description", PatternOf("", {}), "!Name:\r\n"},
        {"margins dropped, empty rows kept", PatternOf("d", {{5, 3}, {7, 3}, {5, 6}, {6, 6}}),
         "!Name: d\r\nO.O\r\n...\r\n...\r\nOO.\r\n"},
    };
    for (const Written& c : cases) {
        EXPECT_EQ(FormatPlaintext(c.pattern), c.text) << c.what;
    }
}

} // namespace
