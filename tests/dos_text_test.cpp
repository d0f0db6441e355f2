// Text read by the DOS rules: line ends, Ctrl-Z, lines cut to length, and integers.

#include "platform/dos_text/dos_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// CR LF counts as one line end, but LF CR counts as two, which is why an empty fifth line stands
// between "four" and "five". Line numbers start at 1 and already name the line about to be read.
TEST(TextReader, LinesEndAtCrLfCrOrLf) {
    TextReader reader = MakeTextReader("one\r\ntwo\rthree\nfour\n\rfive");
    const char* expected[] = {"one", "two", "three", "four", "", "five"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(reader.line, i + 1);
        EXPECT_EQ(ReadTextLine(reader, 40), expected[i]) << "line " << i + 1;
    }
    EXPECT_TRUE(AtEndOfText(reader));
}

// The length limits what is returned, not what is consumed: "defgh" and the "t" of "next" are
// skipped along with their lines.
TEST(TextReader, LineIsCutAndItsRestSkipped) {
    TextReader reader = MakeTextReader("abcdefgh\r\nnext");
    EXPECT_EQ(ReadTextLine(reader, 3), "abc");
    EXPECT_EQ(ReadTextLine(reader, 3), "nex");
    EXPECT_TRUE(AtEndOfText(reader));
}

TEST(TextReader, LineViewsKeepLinesOfAnyLength) {
    std::string long_line(100000, 'o');
    std::string text = long_line + "\r\n\r\nlast";
    TextReader reader = MakeTextReader(text);
    EXPECT_EQ(ReadTextLineView(reader), long_line);
    // One long line advances the count by one, because line ends are counted and not pieces of
    // text.
    EXPECT_EQ(reader.line, 2);
    EXPECT_EQ(ReadTextLineView(reader), "");
    EXPECT_EQ(ReadTextLineView(reader), "last");
    EXPECT_TRUE(AtEndOfText(reader));
    EXPECT_EQ(ReadTextLineView(reader), "");
}

TEST(TextReader, CtrlZEndsTheText) {
    // The escape \x1A stops before 't', which is no hex digit. Before a digit such as 5 the
    // literal has to be split, as in the integer cases below.
    TextReader reader = MakeTextReader("one\r\n\x1Atwo\r\n");
    EXPECT_EQ(ReadTextLine(reader, 40), "one");
    EXPECT_TRUE(AtEndOfText(reader));
    EXPECT_TRUE(SkipToEndOfText(reader));
}

// Blanks and line ends before the number are skipped, a sign may precede '$' for hex, and a blank
// or the end of the text must follow. No number before the end counts as 0 and succeeds; values
// too large stop at 1000000 either way.
TEST(TextReader, IntegerReading) {
    struct Case {
        const char* text;
        bool ok;
        long value;
    };
    // clang-format off
    const Case cases[] = {
        {"12",            true,  12},
        {" \t 7",         true,  7},
        {"\r\n\r\n  4",   true,  4},
        {"0012",          true,  12},
        {"+5",            true,  5},
        {"-3",            true,  -3},
        {"$1F",           true,  31},
        {"$ff",           true,  255},
        {"-$10",          true,  -16},
        {"",              true,  0},
        {" \r\n\t ",      true,  0},
        {"\x1A" "5",      true,  0},
        {"99999999999",   true,  1000000},
        {"-99999999999",  true,  -1000000},
        {"1x",            false, 0},
        {"x1",            false, 0},
        {"1.5",           false, 0},
        {"$",             false, 0},
        {"-",             false, 0},
        {"$G",            false, 0},
        {"12$",           false, 0},
        {"1,2",           false, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        TextReader reader = MakeTextReader(c.text);
        // A start value that no case expects shows whether the reader stored a result, which it
        // must do on failure too, as 0.
        long value = -99;
        EXPECT_EQ(ReadTextInteger(reader, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(TextReader, IntegersStopAtBlanksAndCountLines) {
    TextReader reader = MakeTextReader("3 \t4 rest\r\n\r5\n6");
    long value = 0;
    ASSERT_TRUE(ReadTextInteger(reader, value));
    EXPECT_EQ(value, 3);
    ASSERT_TRUE(ReadTextInteger(reader, value));
    EXPECT_EQ(value, 4);
    SkipTextLine(reader);
    EXPECT_EQ(reader.line, 2);
    ASSERT_TRUE(ReadTextInteger(reader, value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(reader.line, 3);
    ASSERT_TRUE(ReadTextInteger(reader, value));
    EXPECT_EQ(value, 6);
    EXPECT_EQ(reader.line, 4);
    EXPECT_TRUE(AtEndOfText(reader));
}

} // namespace
