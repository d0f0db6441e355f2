// Which format a file is read in, by its content and its name; .LIF files that look like
// another format; and which format a name is written in.

#include <gtest/gtest.h>

#include "patterns/formats/format_choice.h"
#include "patterns/formats/lif_format.h"
#include "tests/support/format_cases.h"

using namespace format_test;

namespace {

TEST(FormatOf, TheContentDecidesTheNameHints) {
    struct Case {
        const char* name;
        const char* content;
        PatternFormat format;
    };
    // clang-format off
    const Case cases[] = {
        {"GLIDER.RLE",    "x = 3, y = 3",            PatternFormat::Rle},
        {"gun.txt",       "#N Gun\nx = 3, y = 3",    PatternFormat::Rle},
        {"x.lif",         "x = 3, y = 3\n3o!",       PatternFormat::Rle},
        {"NOEXT",         "bo$2bo$3o!",              PatternFormat::Rle},
        {"my lwss.txt",   "!Name: LWSS\n.O..O",      PatternFormat::Plaintext},
        {"G.RLE",         ".O.\n..O\nOOO",            PatternFormat::Plaintext},
        {"G.CELLS",       "0 -1\n1 0\n",              PatternFormat::Life106},
        {"G.CELLS",       "Glider\n1  0\n",           PatternFormat::Plaintext},
        {"G.RLE",         "Glider\n1  0\n",           PatternFormat::Rle},
        {"glider.rle",    "",                        PatternFormat::Rle},
        {"G.Rle",         "",                        PatternFormat::Rle},
        {"GLIDER.CELLS",  "",                        PatternFormat::Plaintext},
        {"g.cells",       "",                        PatternFormat::Plaintext},
        {"GLIDER.LIF",    "Glider\r\n1  0\r\n",      PatternFormat::Lif},
        {"GLIDER",        "",                        PatternFormat::Lif},
        {"G.RL",          "",                        PatternFormat::Lif},
        {"G.RLE.LIF",     "",                        PatternFormat::Lif},
        {"G.LIF",         "#Life 1.05\r\n#P 0 0\r\n", PatternFormat::Life105},
        {"G.RLE",         "#Life 1.06\n0 0\n",       PatternFormat::Life106},
        {"G.CELLS",       "#Life 1.05  \t\r",        PatternFormat::Life105},
        {"G.LIF",         "#Life 1.05 glider\r\n",   PatternFormat::Lif},
        {"G.LIF",         "#life 1.06\r\n",          PatternFormat::Lif},
        {"G.LIF",         "\r\n#Life 1.06\r\n",      PatternFormat::Life106},
        {"G.LIF",         "\xEF\xBB\xBF#Life 1.05\r\n", PatternFormat::Life105},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(FormatOf(c.name, c.content), c.format) << c.name << " \"" << c.content << '"';
    }
}

// A .LIF file whose description is the first line of Life 1.05 or 1.06 reads as that .LIF
// file: always when it is the text the .LIF writer gives, and for Life 1.05 when it does not
// read as Life 1.05. A broken Life 1.06 file stays refused, though .LIF's lenient reading
// would take it.
TEST(ParsePatternFile, LifFilesWhoseDescriptionNamesALifeFormat) {
    Pattern glider;
    for (Cell c : Shifted(GliderCells, 2, 3)) {
        MarkLive(glider, c.x, c.y);
    }
    glider.description = "#Life 1.05";
    const std::string written105 = FormatLif(glider);
    glider.description = "#Life 1.06";
    const std::string written106 = FormatLif(glider);
    const Reads reads[] = {
        {"written, Life 1.05", written105, "#Life 1.05", Shifted(GliderCells, 2, 3)},
        {"written, Life 1.06: offsets and description kept", written106, "#Life 1.06",
         Shifted(GliderCells, 2, 3)},
        {"written, no cells", "#Life 1.06\r\n", "#Life 1.06", {}},
        {"by hand, not Life 1.05", "#Life 1.05\n1  0\n 2 1\n", "#Life 1.05", {{1, 0}, {2, 1}}},
        {"by hand, reads as Life 1.06: moved to the origin",
         "#Life 1.06\n1  0\n2  1\n",
         "",
         {{0, 0}, {1, 1}}},
        {"Life 1.06 with a negative coordinate",
         "#Life 1.06\r\n-1  0\r\n0  5\r\n",
         "",
         {{0, 0}, {1, 5}}},
    };
    ExpectReads("P.LIF", reads);
    ExpectReads("P.RLE", reads);

    // Any description the write dialog takes, however it looks, under a name that does not say
    // the format it looks like.
    std::vector<Reads> written;
    for (const char* description : {"x = 3, y = 3", "!Name: Glider", "0  2", ".O.", "bo$2bo$3o!"}) {
        glider.description = description;
        written.push_back(
            {description, FormatLif(glider), description, Shifted(GliderCells, 2, 3)});
    }
    ExpectReads("P.LIF", written);
    ExpectReads("PATTERN", written);

    const Refused refused[] = {
        {"Life 1.06 by hand, three numbers", "#Life 1.06\n1 2 3\n",
         "not a Life 1.06 pattern: line 2 is not a cell line"},
        {"Life 1.06 by hand, one number", "#Life 1.06\r\n1\r\n",
         "not a Life 1.06 pattern: line 2 is not a cell line"},
        {"neither, Life 1.05 gives the reason", "#Life 1.05\n#P x y\n*\n",
         "not a Life 1.05 pattern: line 2: bad #P line"},
    };
    ExpectRefused("P.LIF", refused);
}

TEST(WrittenFormatOf, TheNameEndingChooses) {
    struct Case {
        const char* name;
        PatternFormat format;
    };
    // clang-format off
    const Case cases[] = {
        {"GUN.RLE",     PatternFormat::Rle},
        {"gun.rle",     PatternFormat::Rle},
        {"SUB\\G.Rle",  PatternFormat::Rle},
        {"gun.cells",   PatternFormat::Plaintext},
        {"GUN.CELLS",   PatternFormat::Plaintext},
        {"GUN.LIF",     PatternFormat::Lif},
        {"GUN.RLE.LIF", PatternFormat::Lif},
        {"GUN.RL",      PatternFormat::Lif},
        {"RLE",         PatternFormat::Lif},
        {"GUN.CELL",    PatternFormat::Lif},
        {"pat.txt",     PatternFormat::Lif},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(WrittenFormatOf(c.name), c.format) << c.name;
    }
}

} // namespace
