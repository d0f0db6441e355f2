// Life 1.06: what its files give or why they are refused.

#include <gtest/gtest.h>

#include "tests/support/format_cases.h"

using namespace format_test;

namespace {

// Feeds whole Life 1.06 texts, one pair of coordinates to a line, to the shared checks for reading
// and for refusal. The expected cells are moved so that the smallest column and row become 0,
// which is why negative and far coordinates can give the same glider. Refusals cover bad cell
// lines, a foreign rule, a pattern too large for the field and coordinates out of range.
TEST(Life106Files, ReadOrRefused) {
    // With the cells 3 4 (given twice) and -2 4, column -2 becomes 0 and column 3 becomes 5,
    // leaving two cells. A #P line is passed over, not refused as a bad cell line.
    const Reads reads[] = {
        {"glider with negative coordinates, CR LF",
         "#Life 1.06\r\n0 -1\r\n1 0\r\n-1 1\r\n0 1\r\n1 1\r\n", "", GliderCells},
        {"glider, LF, a description", "#Life 1.06\n#D Glider\n0 -1\n1 0\n-1 1\n0 1\n1 1", "Glider",
         GliderCells},
        {"blank lines, tabs, duplicates, rules",
         "#Life 1.06\n#N\n#R 23/3\n\n  3\t4  \n3 4\n\n-2 4\n",
         "",
         {{0, 0}, {5, 0}}},
        {"#P means nothing here", "#Life 1.06\n#P 50 50\n0 0\n", "", {{0, 0}}},
        {"only the first line", "#Life 1.06", "", {}},
        {"just inside the reader's bound", "#Life 1.06\n999999 -999999\n", "", {{0, 0}}},
        {"a glider at (1000000, 1000000)",
         "#Life 1.06\n1000001 1000000\n1000002 1000001\n1000000 1000002\n1000001 1000002\n"
         "1000002 1000002\n",
         "", GliderCells},
        {"far out and negative",
         "#Life 1.06\n-123456789012 -5\n-123456789011 -5\n",
         "",
         {{0, 0}, {1, 0}}},
        {"without its first line, as pasted", "0 -1\n1 0\n-1 1\n0 1\n1 1\n", "", GliderCells},
    };
    // The plain .LIF format shares this extension. A first line of two numbers must therefore
    // select Life 1.06, or 0 -1 would be taken as a description.
    ExpectReads("P.LIF", reads);

    // The height from -999999 to 999999 counts both ends and row 0, hence 1999999.
    const Refused refused[] = {
        {"three numbers", "#Life 1.06\n0 0\n1 2 3\n",
         "not a Life 1.06 pattern: line 3 is not a cell line"},
        {"one number", "#Life 1.06\n1\n", "not a Life 1.06 pattern: line 2 is not a cell line"},
        {"garbage", "#Life 1.06\n\x01\x02 b\n",
         "not a Life 1.06 pattern: line 2 is not a cell line"},
        {"without its first line, three numbers", "0 0\n1 2 3\n",
         "not a Life 1.06 pattern: line 2 is not a cell line"},
        {"wrong rule", "#Life 1.06\n#R 3/23\n0 0\n", "rule 3/23 is not Life"},
        {"too wide", "#Life 1.06\n0 0\n160 0\n",
         "pattern 161 x 1 is larger than the field's 160 x 99"},
        {"too tall, far apart", "#Life 1.06\n0 -999999\n0 999999\n",
         "pattern 1 x 1999999 is larger than the field's 160 x 99"},
        {"far out, too far apart", "#Life 1.06\n-2000000 5\n-3000000 5\n",
         "pattern 1000001 x 1 is larger than the field's 160 x 99"},
        // Read as one place, the two cells would make a single cell.
        {"cells beyond the reader's bound",
         "#Life 1.06\n-2000000000000000 5\n-3000000000000000 5\n",
         "not a Life 1.06 pattern: line 2: coordinate out of range"},
    };
    ExpectRefused("P.LIF", refused);
}

} // namespace
