// The public pattern formats beside .LIF: which format a file is read in, the rules they may
// name, what each format's files give, and the same pattern loaded from all five.

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "patterns/formats/lif_format.h"
#include "patterns/formats/pattern_formats.h"
#include "patterns/pattern_dialogs.h"
#include "tests/support/lif_dialog_fixture.h"
#include "ui/program.h"

using namespace lif_test;

namespace {

// The glider with its bounding box at the origin, which is where the readers that move cells put
// it. In RLE, bo$2bo$3o! spells it: one dead and one live cell give (1, 0), two dead and one live
// give (2, 1), and three live fill row 2.
const CellSet GliderCells = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

// A text that must parse. The cells are those expected after any move to the origin, so they can
// differ from the coordinates written in the text.
struct Reads {
    const char* what;
    std::string text;
    std::string description;
    CellSet cells;
};

// A text that must be turned down. The reason is compared as a whole, including the line number
// where it has one.
struct Refused {
    const char* what;
    std::string text;
    std::string reason;
};

// An empty string from ParsePatternFile means success. The ASSERT leaves this helper at the first
// text that fails to parse, since its description and cells would tell nothing; the rest of that
// table is then skipped, but the calling test goes on with its next call.
void ExpectReads(std::string_view name, std::span<const Reads> cases) {
    for (const Reads& c : cases) {
        // A new pattern for each text, so that cells or a description from the case before cannot
        // make this one pass.
        LifPattern pattern;
        ASSERT_EQ(ParsePatternFile(name, c.text, pattern), "") << c.what;
        EXPECT_EQ(pattern.description, c.description) << c.what;
        EXPECT_EQ(PatternCells(pattern), c.cells) << c.what;
    }
}

// Checks just the returned reason, not what a refused parse leaves in the pattern. With EXPECT,
// one wrong reason does not hide the cases after it.
void ExpectRefused(std::string_view name, std::span<const Refused> cases) {
    for (const Refused& c : cases) {
        LifPattern pattern;
        EXPECT_EQ(ParsePatternFile(name, c.text, pattern), c.reason) << c.what;
    }
}

// Ends each copy with LF, the last one too. Lines(100, "O") gives a column of 100 live cells, one
// row more than the 99 that fit.
std::string Lines(int count, std::string_view line) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
        text += '\n';
    }
    return text;
}

// Recognisable content beats the extension: x = 3, y = 3 in x.lif is RLE. Where the content
// settles nothing, the last extension decides, in any letter case, and other names fall back to
// .LIF. The #Life line must match in case and may have only blanks after it, but blank lines or a
// UTF-8 byte order mark may come before it. "0 -1" marks Life 1.06 without that line, while a
// "Glider" line followed by "1  0" leaves the choice to the name.
TEST(PatternFormats, TheContentDecidesTheNameHints) {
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
        {"my lwss.txt",   "!Name: LWSS\n.O..O",      PatternFormat::Cells},
        {"G.RLE",         ".O.\n..O\nOOO",            PatternFormat::Cells},
        {"G.CELLS",       "0 -1\n1 0\n",              PatternFormat::Life106},
        {"G.CELLS",       "Glider\n1  0\n",           PatternFormat::Cells},
        {"G.RLE",         "Glider\n1  0\n",           PatternFormat::Rle},
        {"glider.rle",    "",                        PatternFormat::Rle},
        {"G.Rle",         "",                        PatternFormat::Rle},
        {"GLIDER.CELLS",  "",                        PatternFormat::Cells},
        {"g.cells",       "",                        PatternFormat::Cells},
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
        // Several cases share a name, so the message needs the content as well to tell which one
        // failed.
        EXPECT_EQ(FormatOf(c.name, c.content), c.format) << c.name << " \"" << c.content << '"';
    }
}

// With letters the two halves may come in either order; without them survival comes first, so 23/3
// is Life and 3/23 is not. The order of digits within a half is free. A grid suffix is reported
// only when the rule before the colon is Life: B36/S23:T72,48 is refused for its rule,
// B3/S23:T72,48 for its grid. Blank text counts as a missing rule, not as a default to Life.
TEST(PatternFormats, OnlyLifeRulesAreAccepted) {
    struct Case {
        const char* rule;
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"B3/S23",                         ""},
        {"b3/s23",                         ""},
        {"B3S23",                          ""},
        {"S23/B3",                         ""},
        {"s32/b3",                         ""},
        {"23/3",                           ""},
        {"32/3",                           ""},
        {" B3 / S23 \t",                   ""},
        {"Life",                           ""},
        {"life",                           ""},
        {"LIFE",                           ""},
        {"B36/S23",                        "rule B36/S23 is not Life"},
        {"3/23",                           "rule 3/23 is not Life"},
        {"23/36",                          "rule 23/36 is not Life"},
        {"B3/S239",                        "rule B3/S239 is not Life"},
        {"B3/B3",                          "rule B3/B3 is not Life"},
        {"B3",                             "rule B3 is not Life"},
        {"23",                             "rule 23 is not Life"},
        {"B3/S23:T160,100",                "rule B3/S23:T160,100 is a bounded grid"},
        {"B3/S23:T72,48",                  "rule B3/S23:T72,48 is a bounded grid"},
        {"b3/s23:P10,10",                  "rule b3/s23:P10,10 is a bounded grid"},
        {"B36/S23:T72,48",                 "rule B36/S23:T72,48 is not Life"},
        {"HighLife",                       "rule HighLife is not Life"},
        {"B012345678/S012345678/extra",    "rule B012345678/S012345678/extra is not Life"},
        {"",                               "rule missing"},
        {" \t",                            "rule missing"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The reason quotes the rule in the letter case it was given, as the b3/s23:P10,10 case
        // shows.
        EXPECT_EQ(RuleProblem(c.rule), c.reason) << '"' << c.rule << '"';
    }
}

// A count applies to the letter or $ after it: o12b3o! sets column 0, skips 1 to 12 and sets 13 to
// 15, and o3$o! puts its second cell in row 3. The size in the header does not limit the cells,
// since x = 0, y = 0 still reads live ones. Size is judged after the move to the origin, so
// 999999999$o! is a single cell at (0, 0).
TEST(PatternFormats, Rle) {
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
    // The extension matters for the texts without a header: "2o" and "$2o!" on separate lines need
    // it to be taken as RLE.
    ExpectReads("P.RLE", reads);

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
        {"huge live run", "x = 0, y = 0\n999999999o!", std::string(TooLargeReason)},
        {"count beyond any integer", "x = 0, y = 0\n" + std::string(40, '9') + "o!",
         std::string(TooLargeReason)},
        {"hostile row count between cells", "x = 0, y = 0\no999999999$o!",
         std::string(TooLargeReason)},
        {"161 columns", "x = 161, y = 1\no159bo!", std::string(TooLargeReason)},
        {"100 rows", "x = 1, y = 100\no99$o!", std::string(TooLargeReason)},
    };
    // The lower-case name shows that the extension's letter case does not matter for refusals
    // either.
    ExpectRefused("p.rle", refused);
}

// A blank before a row counts as a dead cell, so " .O" in row 1 puts its cell in column 2. Rows
// that are all indented alike still give the plain glider, because the move to the origin takes
// the indent away. Comment lines take up no row, but blank lines do: ".O", an empty line and "O"
// give (1, 0) and (0, 2).
TEST(PatternFormats, Cells) {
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
        {"widest pattern", "O" + std::string(158, '.') + "O", "", {{0, 0}, {159, 0}}},
        {"lower-case o", "!Name: x\n.o.\n..o\nooo\n", "x", GliderCells},
        {"indented rows, as pages show them", "    .O\n    ..O\n    OOO\n", "", GliderCells},
        {"blanks before a row are dead cells", "O\n .O\n", "", {{0, 0}, {2, 1}}},
    };
    // An empty file under this name reads as an empty pattern, whereas the RLE reader refuses one
    // for want of a header.
    ExpectReads("P.CELLS", reads);

    // Blanks are accepted at either end of a row but not between cells, and a tab is refused even
    // in front. The reason shows the tab as '?', so a control character does not reach the printed
    // message. The wide case has 159 dead cells between two live ones, 161 columns in all.
    const Refused refused[] = {
        {"garbage", "..x..\n", "not a plaintext pattern: line 1: 'x' is not . or O"},
        {"a blank between cells", "O\nO O\n", "not a plaintext pattern: line 2: ' ' is not . or O"},
        {"a tab before a row", "O\n\t.O\n", "not a plaintext pattern: line 2: '?' is not . or O"},
        {"too wide", "O" + std::string(159, '.') + "O", std::string(TooLargeReason)},
        {"too tall", Lines(100, "O"), std::string(TooLargeReason)},
    };
    ExpectRefused("p.cells", refused);
}

// Blocks share one coordinate system, and the move to the origin comes after all of them are read.
// With #P 0 0 and #P 10 -3 the topmost row is -3, so everything goes down by 3: the first block
// lands in rows 3 and 4 and the second starts in row 0. The blank line inside the second block is
// a dead row, which puts its last cell in row 2.
TEST(PatternFormats, Life105) {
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
    // The .RLE name is deliberate: the #Life 1.05 line has to win over it in all of these texts.
    ExpectReads("P.RLE", reads);

    // The distance between blocks counts, not how far out they are: cells at 0 and 160 span 161
    // columns and are refused, while the glider at 1000000 above is read. A #P line takes two
    // numbers or none, and a live cell is * here, not O.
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
         std::string(TooLargeReason)},
        {"blocks far out, too far apart", "#Life 1.05\n#P 2000000 0\n*\n#P 3000000 0\n*\n",
         std::string(TooLargeReason)},
        // Read as one place, the two blocks would make a single cell.
        {"blocks beyond the reader's bound",
         "#Life 1.05\n#P 2000000000000000 0\n*\n#P 3000000000000000 0\n*\n",
         "not a Life 1.05 pattern: line 2: coordinate out of range"},
    };
    ExpectRefused("P.LIF", refused);
}

// Cells are moved by the smallest column and row: the glider around (0, 0) has -1 for both, so (0,
// -1) becomes (1, 0). A cell listed twice counts once, as 3 4 does, and with -2 4 beside it the
// result is (0, 0) and (5, 0). The #P line is skipped, so it neither moves nor adds cells.
TEST(PatternFormats, Life106) {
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
    // Even under a .LIF name the last text is read as Life 1.06 without its first line; "0 -1" at
    // the start shows what it is.
    ExpectReads("P.LIF", reads);

    const Refused refused[] = {
        {"three numbers", "#Life 1.06\n0 0\n1 2 3\n",
         "not a Life 1.06 pattern: line 3 is not a cell line"},
        {"one number", "#Life 1.06\n1\n", "not a Life 1.06 pattern: line 2 is not a cell line"},
        {"garbage", "#Life 1.06\n\x01\x02 b\n",
         "not a Life 1.06 pattern: line 2 is not a cell line"},
        {"without its first line, three numbers", "0 0\n1 2 3\n",
         "not a Life 1.06 pattern: line 2 is not a cell line"},
        {"wrong rule", "#Life 1.06\n#R 3/23\n0 0\n", "rule 3/23 is not Life"},
        {"too wide", "#Life 1.06\n0 0\n160 0\n", std::string(TooLargeReason)},
        {"too tall, far apart", "#Life 1.06\n0 -999999\n0 999999\n", std::string(TooLargeReason)},
        {"far out, too far apart", "#Life 1.06\n-2000000 5\n-3000000 5\n",
         std::string(TooLargeReason)},
        // Read as one place, the two cells would make a single cell.
        {"cells beyond the reader's bound",
         "#Life 1.06\n-2000000000000000 5\n-3000000000000000 5\n",
         "not a Life 1.06 pattern: line 2: coordinate out of range"},
    };
    ExpectRefused("P.LIF", refused);
}

// A .LIF file whose description is the first line of Life 1.05 or 1.06 reads as that .LIF
// file: always when it is the text the .LIF writer gives, and for Life 1.05 when it does not
// read as Life 1.05. A broken Life 1.06 file stays refused, though .LIF's lenient reading
// would take it.
TEST(PatternFormats, LifFilesWhoseDescriptionNamesALifeFormat) {
    LifPattern glider;
    // The offset of (2, 3) tells the readings apart: .LIF keeps it, while Life 1.06 would move the
    // glider back to the origin.
    for (Cell c : Shifted(GliderCells, 2, 3)) {
        MarkLive(glider, c.x, c.y);
    }
    // FormatLif runs once per description on the same cells, so the two texts differ in their
    // first line alone.
    glider.description = "#Life 1.05";
    const std::string written105 = FormatLif(glider);
    glider.description = "#Life 1.06";
    const std::string written106 = FormatLif(glider);
    // The writer's line ends matter here: "#Life 1.06" with CR LF is a .LIF file with that
    // description and no cells, while the Life106 test reads the same words without CR LF as an
    // empty Life 1.06 pattern. The cells show which reader ran: (1, 0) and (2, 1) stay put as .LIF
    // and become (0, 0) and (1, 1) as Life 1.06.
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
    // The same table under another format's extension must give the same results, so the choice
    // here rests on the content.
    ExpectReads("P.RLE", reads);

    // Any description the write dialog takes, however it looks, under a name that does not say
    // the format it looks like.
    std::vector<Reads> written;
    // In turn these look like an RLE header, a plaintext name line, a Life 1.06 cell line, a
    // plaintext row and RLE runs. What FormatLif writes after them has to outweigh that first
    // line.
    for (const char* description : {"x = 3, y = 3", "!Name: Glider", "0  2", ".O.", "bo$2bo$3o!"}) {
        glider.description = description;
        written.push_back(
            {description, FormatLif(glider), description, Shifted(GliderCells, 2, 3)});
    }
    ExpectReads("P.LIF", written);
    // Without an extension the name gives no hint at all, so the written text must be recognised
    // by itself.
    ExpectReads("PATTERN", written);

    // None of these can be rescued by the .LIF reading. When Life 1.05 and .LIF both fail, the
    // reason reported is that of Life 1.05, the format the first line names.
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

// One R-pentomino in every format, each loaded by the Edit menu's R and the name a user types.
struct SameFile {
    const char* typed; // the name as typed
    const char* file;  // the file's name on disk
    // The files place the pattern differently, the Life 1.05 and 1.06 ones around (0, 0) with -1
    // as the lowest column and row, yet all come down to RPentominoCells.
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

class PatternFormatsDialog : public testing::Test {
  protected:
    // googletest builds the fixture anew for each test, so the two tests do not see each other's
    // files. Within a test the files pile up in the one folder.
    ScratchFolder folder_;
};

// By the last round five files with similar names lie side by side, so the typed name has to pick
// the right one. A name without an extension finds the .LIF file, and RPENTO.CELLS finds
// rpento.cells although the letter case differs.
TEST_F(PatternFormatsDialog, EveryFormatPlacesTheSameCells) {
    for (const SameFile& f : RPentomino) {
        WriteFile(folder_ / f.file, f.text);
        std::string keys = "r";
        keys += f.typed;
        // Enter ends the file name; the keys after it answer what follows the load. Right moves
        // the box, which is part of the expected offset below.
        keys += "{Enter}{Right} m";
        DialogRun run = RunDialog(EditMenu, {}, keys, folder_.path());
        EXPECT_EQ(run.exit_status, 0) << f.file;
        // The description in brackets comes from a different place in each format, such as #N,
        // !Name: or #D, and must print the same.
        EXPECT_NE(run.printed.find("[R-pentomino]\r\nMove the box"), std::string::npos) << f.file;
        // With the offset (80, 49) the pattern's cell (1, 0) stands at (81, 49) and (1, 2) at (81,
        // 51).
        EXPECT_EQ(LiveCells(SavedScreen), Shifted(RPentominoCells, 80, 49)) << f.file;
        // Comparing live cells would miss leftover marks of the box, or a WorkGrid that no longer
        // agrees with SavedScreen.
        EXPECT_TRUE(FieldIsClean()) << f.file;
    }
}

TEST_F(PatternFormatsDialog, RefusedFileIsShownAndTheFieldSurvives) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // The message repeats the name as typed, with .LIF in capitals where the dialog added it:
    // hence p.rle but p.LIF. The longer plaintext reason is broken after its first colon. In
    // P6.LIF the columns -80 to 80 make 161, one more than fits.
    const Case cases[] = {
        {"P.RLE", "x = 3, y = 1, rule = B36/S23\n3o!\n",
         "Can't read p.rle:\r\nrule B36/S23 is not Life\r\n"},
        {"P.CELLS", ".O\nOO\n.x\n",
         "Can't read p.cells:\r\nnot a plaintext pattern:\r\nline 3: 'x' is not . or O\r\n"},
        {"P.LIF", "#Life 1.05\n#P 0 0\n**\n#R 34/34\n",
         "Can't read p.LIF:\r\nrule 34/34 is not Life\r\n"},
        {"P6.LIF", "#Life 1.06\n-80 0\n80 0\n",
         "Can't read p6.LIF:\r\npattern too large for the field\r\n"},
    };
    // Live cells that the dialog finds in the field and that a refused file must leave alone.
    const CellSet field = {{80, 50}, {81, 51}, {3, 90}};
    for (const Case& c : cases) {
        WriteFile(folder_ / c.file, c.text);
        std::string typed = c.file;
        for (char& ch : typed) {
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // values other than EOF.
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        // Lower-casing has to come first, as the test is for ".lif". Dropping those four letters
        // makes the dialog add the extension itself; .rle and .cells stay, since a bare name means
        // .LIF.
        if (typed.ends_with(".lif")) {
            typed.resize(typed.size() - 4);
        }
        // Starts as false, so a run that never reaches the check fails too, rather than passing
        // unexamined.
        bool waited_with_field_intact = false;
        // The {check message} entry runs the callback while the dialog waits with its message
        // shown, before the x key is typed. The callback sets a local by reference, which is sound
        // because it runs inside this call.
        DialogRun run = RunDialog(
            ReadLifeFile, field, typed + "{Enter}{check message}x", folder_.path(),
            [&](const DialogRun& so_far) { waited_with_field_intact = so_far.FieldUnchanged(); });
        EXPECT_EQ(run.exit_status, 0) << c.file;
        EXPECT_NE(run.printed.find(c.message), std::string::npos) << c.file << run.printed;
        EXPECT_TRUE(waited_with_field_intact) << c.file;
        // Looks again after the dialog has ended; the check above covers the moment of the
        // message, so damage done on the way out shows up here.
        EXPECT_TRUE(run.FieldUnchanged()) << c.file;
    }
}

} // namespace
