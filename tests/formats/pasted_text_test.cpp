// Pattern text that comes without a file name: the format its content shows, and the blank
// lines before it skipped.

#include <gtest/gtest.h>

#include "patterns/formats/format_choice.h"
#include "patterns/formats/pasted_text.h"
#include "tests/support/format_cases.h"

using namespace format_test;

namespace {

// Checks how text without a file name is prepared and recognised. FormatOf must pick the format
// from the content, and SkipBlankLines must drop leading blank lines without touching the first
// line that holds something. The two are tested apart, and the format table has texts with blank
// lines still in front, so the choice can't depend on the skipping.
TEST(PastedText, TheContentChoosesTheFormat) {
    struct Case {
        const char* text;
        // Lif is the answer when nothing else fits, even for an empty text. The letters of boo and
        // bob are valid in RLE runs, but without a $ or ! they don't make a text RLE; xylophone =
        // 3 starts with x yet is no header, so its later ! doesn't count.
        PatternFormat format;
    };
    // clang-format off
    const Case cases[] = {
        {"x = 3, y = 3, rule = B3/S23\nbob$2bo$3o!",     PatternFormat::Rle},
        {"#N Glider\n#C a comment\n\nx=3,y=3\nbob$2bo$3o!", PatternFormat::Rle},
        {"\n\n  x = 1, y = 1\no!",                      PatternFormat::Rle},
        {"X = 1, Y = 1, RULE = B3/S23\no!",              PatternFormat::Rle},
        {"bob$2bo$3o!",                                  PatternFormat::Rle},
        {"#C headerless\n.A.$2.A$3A!",                   PatternFormat::Rle},
        {"!Name: Glider\n.O.\n..O\nOOO",                 PatternFormat::Plaintext},
        {".O.\n..O\nOOO",                                PatternFormat::Plaintext},
        {"\r\n\r\nOO\r\nOO\r\n",                         PatternFormat::Plaintext},
        {"  .o.\n  ..o\n  ooo",                          PatternFormat::Plaintext},
        {".*.\n..*\n***",                                PatternFormat::Plaintext},
        {"#Life 1.06\n0 0\n",                            PatternFormat::Life106},
        {"0 -1\n1 0\n-1 1\n0 1\n1 1\n",                   PatternFormat::Life106},
        {"\xEF\xBB\xBF#Life 1.05\n#P 0 0\n**\n",           PatternFormat::Life105},
        {"#Life 1.05\n#P 0 0\n**\n",                     PatternFormat::Life105},
        {"Glider\n1  0\n2  1\n",                         PatternFormat::Lif},
        {"#C only comments\n#C and nothing else",        PatternFormat::Lif},
        {"",                                             PatternFormat::Lif},
        {"xylophone = 3\nbob!",                          PatternFormat::Lif},
        {"boo",                                          PatternFormat::Lif},
        {"bob\n2o",                                      PatternFormat::Lif},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The empty name offers no extension, so the content alone decides.
        EXPECT_EQ(FormatOf("", c.text), c.format) << c.text;
    }
}

TEST(PastedText, BlankLinesBeforeThePatternAreSkipped) {
    // Only whole lines go: the tab before Glider stays, since leading blanks can carry meaning, as
    // dead cells do in plaintext rows.
    EXPECT_EQ(SkipBlankLines("\n  \r\n\tGlider\n1  0\n"), "\tGlider\n1  0\n");
    EXPECT_EQ(SkipBlankLines("Glider\n"), "Glider\n");
    EXPECT_EQ(SkipBlankLines(" \n\n"), "");
}

} // namespace
