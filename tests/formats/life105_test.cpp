// Life 1.05: what its files give or why they are refused.

#include <gtest/gtest.h>

#include "tests/support/format_cases.h"

using namespace format_test;

namespace {

// Feeds whole Life 1.05 texts to the shared checks, first those that must give a description and
// cells, then those that must be refused with an exact reason. Expected cells are relative to the
// pattern's own top left corner, so where a #P line puts a lone block doesn't show in them. With
// several blocks, the distances between them do show.
TEST(Life105Files, ReadOrRefused) {
    // For the blocks at 0 0 and 10 -3 the smallest row is -3, so the first block lands on rows 3
    // and 4. The empty line inside the second block is a dead row, which puts its last cell at 11
    // 2.
    const Reads reads[] = {
        {"glider, CR LF",
         "#Life 1.05\r\n#D Glider\r\n#D second line\r\n#N\r\n#P -1 -1\r\n.*\r\n..*\r\n***\r\n",
         "Glider", GliderCells},
        {"glider, CR", "#Life 1.05\r#D Glider\r#P 0 0\r.*\r..*\r***", "Glider", GliderCells},
        {"several blocks from one origin",
         "#Life 1.05\n#P 0 0\n**\n**\n#P 10 -3\n*.*\n\n.*\n",
         "",
         {{0, 3}, {1, 3}, {0, 4}, {1, 4}, {10, 0}, {12, 0}, {11, 2}}},
        {"rows before the first #P start at 0 0",
         "#Life 1.05\n*\n#P 3 1\n*\n",
         "",
         {{0, 0}, {3, 1}}},
        {"rules, comments, an empty #D",
         "#Life 1.05  \n#D\n#C comment\n#R 23/3\n#R B3/S23\n#D Pair\n#P 5 5\n**  \n",
         "Pair",
         {{0, 0}, {1, 0}}},
        {"read so whatever the name", "#Life 1.05\n#P 0 0\n*", "", {{0, 0}}},
        {"a glider far from the origin", "#Life 1.05\n#P 1000000 1000000\n.*\n..*\n***\n", "",
         GliderCells},
        {"#P without coordinates is #P 0 0",
         "#Life 1.05\n#P -2 -1\n*\n#P\n*\n#P \t\n.*\n",
         "",
         {{0, 0}, {2, 1}, {3, 1}}},
    };
    // The texts begin with #Life 1.05 under an .RLE name, so the content must outweigh the
    // extension.
    ExpectReads("P.RLE", reads);

    // Sizes count both ends: 3000000 - 2000000 + 1 gives 1000001 columns. Refusals for size or
    // rule carry neither the format's prefix nor a line number.
    const Refused refused[] = {
        {"wrong rule", "#Life 1.05\n#R 34/34\n#P 0 0\n*\n", "rule 34/34 is not Life"},
        {"#P without numbers", "#Life 1.05\n#P x y\n*\n",
         "not a Life 1.05 pattern: line 2: bad #P line"},
        {"#P with one number", "#Life 1.05\r\n#P 1\r\n*\r\n",
         "not a Life 1.05 pattern: line 2: bad #P line"},
        {"#P with three numbers", "#Life 1.05\r\n#P 1 2 3\r\n*\r\n",
         "not a Life 1.05 pattern: line 2: bad #P line"},
        {"O for a live cell", "#Life 1.05\n#P 0 0\n.*\n*O\n",
         "not a Life 1.05 pattern: line 4: 'O' is not . or *"},
        {"blocks too far apart", "#Life 1.05\n#P 0 0\n*\n#P 160 0\n*\n",
         "pattern 161 x 1 is larger than the field's 160 x 99"},
        {"blocks far out, too far apart", "#Life 1.05\n#P 2000000 0\n*\n#P 3000000 0\n*\n",
         "pattern 1000001 x 1 is larger than the field's 160 x 99"},
        // Read as one place, the two blocks would make a single cell.
        {"blocks beyond the reader's bound",
         "#Life 1.05\n#P 2000000000000000 0\n*\n#P 3000000000000000 0\n*\n",
         "not a Life 1.05 pattern: line 2: coordinate out of range"},
    };
    ExpectRefused("P.LIF", refused);
}

} // namespace
