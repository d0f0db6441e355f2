// RLE: what its files give or why they are refused, and the exact text its writer gives.

#include <gtest/gtest.h>

#include "patterns/formats/rle_format.h"
#include "tests/support/format_cases.h"
#include "tests/support/scenario.h"

using namespace format_test;

using scenario::Repeat;

namespace {

// Checks RLE in both directions. Texts pass through the shared checks and must give a description
// and cells, or an exact reason for refusal; patterns pass through FormatRle and must give the
// exact text. Two helpers build rows whose runs end just at or just before the limit of 70
// characters, where the writer's line breaks are decided. A last, wide pattern is checked for line
// length only, not for its full text.
TEST(RleFiles, ReadOrRefused) {
    // The size in the header doesn't bound the cells: with x = 0, y = 0 a live cell is still read.
    // A count before $ moves down that many rows, so o3$o puts the second cell in row 3. In
    // 2$3bo$3bo! the cells stand at 3 2 and 3 3 and move to 0 0 and 0 1. Dead rows before the
    // first cell are dropped with the margin, so even 999999999 of them give a small pattern.
    const Reads reads[] = {
        {"glider, CR LF",
         "#N Glider\r\n#C A small ship\r\nx = 3, y = 3, rule = B3/S23\r\nbo$2bo$3o!\r\n", "Glider",
         GliderCells},
        {"glider, LF", "#N Glider\nx = 3, y = 3\nbo$2bo$3o!\n", "Glider", GliderCells},
        {"glider, CR", "#N Glider\rx = 3, y = 3\rbo$2bo$3o!\r", "Glider", GliderCells},
        {"counts of several digits",
         "x = 16, y = 1\no12b3o!",
         "",
         {{0, 0}, {13, 0}, {14, 0}, {15, 0}}},
        {"row ends with a count", "x = 1, y = 4\no3$o!", "", {{0, 0}, {0, 3}}},
        {"runs over several lines, blanks between them",
         "x = 6, y = 1\n2o\n 3b\t\no!",
         "",
         {{0, 0}, {1, 0}, {5, 0}}},
        {"a very long line",
         "x = 2, y = 1\no" + std::string(5000, ' ') + "o!",
         "",
         {{0, 0}, {1, 0}}},
        {"missing !", "x = 2, y = 2\nobo$2o", "", {{0, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"text after the !", "x = 1, y = 1\no!3o$\n#C more\ngarbage", "", {{0, 0}}},
        {"the first #C or #N gives the description",
         "#O Someone\n#N\n#c first comment\n#N Name\nx = 1, y = 1\no!",
         "first comment",
         {{0, 0}}},
        {"blank lines, #P and #R positions; cells moved to the origin",
         "\r\n#P 10 10\r\n\r\n#R -3 4\r\nx = 4, y = 3\r\n2$3bo$3bo!",
         "",
         {{0, 0}, {0, 1}}},
        {"rules in other notations",
         "#r 23/3\nx = 2, y = 1, rule = b3/s23\n2o!",
         "",
         {{0, 0}, {1, 0}}},
        {"header without blanks", "x=2,y=1,rule=23/3\n2o!", "", {{0, 0}, {1, 0}}},
        {"the rule by name, in lower case", "x = 2, y = 1, rule = life\n2o!", "", {{0, 0}, {1, 0}}},
        {"empty pattern", "x = 0, y = 0\n!", "", {}},
        {"dead runs only", "x = 0, y = 0\n5b3$2b!", "", {}},
        {"a hostile count before the first cell", "x = 0, y = 0\n999999999$o!", "", {{0, 0}}},
        {"widest pattern", "x = 160, y = 1\no158bo!", "", {{0, 0}, {159, 0}}},
        {"tallest pattern", "x = 1, y = 99\no98$o!", "", {{0, 0}, {0, 98}}},
        {"the multi-state form's two-state letters",
         "x = 3, y = 2\n.A$2A!",
         "",
         {{1, 0}, {0, 1}, {1, 1}}},
        {"#C lines after the header and between runs",
         "x = 3, y = 3\n#C after the header\nbo$2bo$\n  #C between runs\n3o!", "after the header",
         GliderCells},
        {"comment after the header offers the description",
         "x = 1, y = 1\n#C late\no!",
         "late",
         {{0, 0}}},
        {"rule = in any letter case", "X = 3, Y = 3, RULE = b3/s23\nbo$2bo$3o!", "", GliderCells},
        {"Rule = as some pages write it", "x = 3, y = 3, Rule = B3/S23\nbo$2bo$3o!", "",
         GliderCells},
        {"without a header line", "#N Glider\nbo$2bo$3o!", "Glider", GliderCells},
        {"without a header line, runs over lines",
         "2o\n$2o!",
         "",
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    };
    ExpectReads("P.RLE", reads);

    // The same huge row count between two cells is refused, as it now adds to the height:
    // 999999999 + 1 rows. A count of forty nines is reported as 1000000000000000, so counts stop
    // growing at that value instead of overflowing. Run by run, o159bo is 1 + 159 + 1 = 161
    // columns. A # is taken as a comment only where a line starts, so after an o it is a bad
    // character.
    const Refused refused[] = {
        {"a state beyond Life's two", "x = 1, y = 1\nB!",
         "not an RLE pattern: line 2: 'B' is not b, o, $ or !"},
        {"a multi-state prefix", "x = 1, y = 1\npA!",
         "not an RLE pattern: line 2: 'p' is not b, o, $ or !"},
        {"other letter", "#C c\nx = 3, y = 1\n2o\nx!",
         "not an RLE pattern: line 4: 'x' is not b, o, $ or !"},
        {"a comment inside a line of runs", "x = 1, y = 1\no#C late\n!",
         "not an RLE pattern: line 2: '#' is not b, o, $ or !"},
        {"wrong rule in the header", "x = 3, y = 1, rule = B36/S23\n3o!",
         "rule B36/S23 is not Life"},
        {"wrong rule in #r", "#r 34/34\nx = 1, y = 1\no!", "rule 34/34 is not Life"},
        {"bounded grid", "x = 1, y = 1, rule = B3/S23:T20,20\no!",
         "rule B3/S23:T20,20 is a bounded grid"},
        {"no header", "#C only a comment\n\n", "not an RLE pattern: no RLE header"},
        {"empty file", "", "not an RLE pattern: no RLE header"},
        {"garbage", "\x01\x02hello\n3o!", "not an RLE pattern: line 1: bad RLE header"},
        {"header without y", "x = 3\n3o!", "not an RLE pattern: line 1: bad RLE header"},
        {"header without y, with a rule", "x = 3, rule = B3/S23\n3o!",
         "not an RLE pattern: line 1: bad RLE header"},
        {"negative size", "x = -3, y = 1\n3o!", "not an RLE pattern: line 1: bad RLE header"},
        {"unknown item", "x = 3, y = 1, z = 2\n3o!", "not an RLE pattern: line 1: bad RLE header"},
        {"empty rule", "x = 3, y = 1, rule =\n3o!", "not an RLE pattern: line 1: bad RLE header"},
        {"run count 0", "x = 1, y = 1\n0o!", "not an RLE pattern: line 2: run count 0"},
        {"huge live run", "x = 0, y = 0\n999999999o!",
         "pattern 999999999 x 1 is larger than the field's 160 x 99"},
        {"count beyond any integer", "x = 0, y = 0\n" + std::string(40, '9') + "o!",
         "pattern 1000000000000000 x 1 is larger than the field's 160 x 99"},
        {"hostile row count between cells", "x = 0, y = 0\no999999999$o!",
         "pattern 1 x 1000000000 is larger than the field's 160 x 99"},
        {"161 columns", "x = 161, y = 1\no159bo!",
         "pattern 161 x 1 is larger than the field's 160 x 99"},
        {"100 rows", "x = 1, y = 100\no99$o!",
         "pattern 1 x 100 is larger than the field's 160 x 99"},
    };
    ExpectRefused("p.rle", refused);
}

// Cells in every other column of row 0 from 0 to 66, then one dead cell and a run of 12: the
// run's "12o" would end in column 71 of the first line, so it starts the second.
CellSet LongRow() {
    CellSet cells;
    // These 34 cells with a dead cell after each give 34 times "ob", 68 characters. Adding "12o"
    // would make 71, one over the limit.
    for (int x = 0; x <= 66; x += 2) {
        cells.insert({x, 0});
    }
    // Starting at 68 leaves column 67 dead, which supplies the last "b" of the first line. The run
    // ends in column 79, hence x = 80 in the header.
    for (int x = 68; x < 80; ++x) {
        cells.insert({x, 0});
    }
    return cells;
}

// "2o" and 34 times "bo": a first line of exactly 70 characters.
CellSet FullLine() {
    CellSet cells = {{0, 0}, {1, 0}};
    // Columns 3 to 69 in steps of two are 34 cells, each after one dead cell, so the line has 2 +
    // 34 * 2 = 70 characters. The closing ! would be the 71st and needs a new line.
    for (int x = 3; x < 70; x += 2) {
        cells.insert({x, 0});
    }
    return cells;
}

TEST(FormatRle, ExactText) {
    // The header gives the size of the live area, not of the field: columns 5 to 7 and rows 3 to 6
    // make 3 by 4. Going from row 3 to row 6 is written as 3$, and dead cells at the end of a row
    // are left out, so the glider's first row is bo and not bob.
    const Written cases[] = {
        {"glider", PatternOf("Glider", GliderCells),
         "#N Glider\r\nx = 3, y = 3, rule = B3/S23\r\nbo$2bo$3o!\r\n"},
        {"empty, no description", PatternOf("", {}), "#N\r\nx = 0, y = 0, rule = B3/S23\r\n!\r\n"},
        {"margins and empty rows dropped", PatternOf("d", {{5, 3}, {7, 3}, {5, 6}, {6, 6}}),
         "#N d\r\nx = 3, y = 4, rule = B3/S23\r\nobo3$2o!\r\n"},
        {"lines of at most 70, broken between runs", PatternOf("d", LongRow()),
         "#N d\r\nx = 80, y = 1, rule = B3/S23\r\n" + Repeat("ob", 33) + "ob\r\n12o!\r\n"},
        {"a full line, then the end on a line of its own", PatternOf("d", FullLine()),
         "#N d\r\nx = 70, y = 1, rule = B3/S23\r\n2o" + Repeat("bo", 34) + "\r\n!\r\n"},
    };
    for (const Written& c : cases) {
        EXPECT_EQ(FormatRle(c.pattern), c.text) << c.what;
    }
    Pattern wide;
    // Alternating cells across the full width, shifted by one in the second row, keep each run at
    // a single cell. The runs take 159 + 1 + 160 characters and the ! one more, so the 321
    // characters must be spread over at least five lines.
    for (int x = 0; x < 160; x += 2) {
        MarkLive(wide, x, 0);
        MarkLive(wide, x + 1, 1);
    }
    std::string text = FormatRle(wide);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        // The length leaves out the CR LF, and the header lines are held to the same limit.
        EXPECT_LE(end - start, 70u) << text;
        start = end + 2;
    }
    EXPECT_TRUE(text.ends_with("!\r\n"));
}

} // namespace
