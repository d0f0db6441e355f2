// Text shown in a refusal: what would act on a terminal or the screen rather than show, and
// bytes that are no part of UTF-8, each become "?"; every other character stands.

#include "platform/dos_text/visible_text.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleText, WhatWouldActRatherThanShowIsAQuestionMark) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"GLIDER.LIF ~",     "GLIDER.LIF ~"},
        {"a\x7F" "b",        "a?b"},          // DEL
        {"\x1B]52;c;\x07",   "?]52;c;?"},     // an OSC 52 and its bell
        {"\t\r\n",           "???"},
        {"\xC2\x9B" "2J",    "??2J"},         // U+009B, a control sequence introducer
        {"\xC2\xA0\xC3\xA9", "\xC2\xA0\xC3\xA9"}, // U+00A0 and U+00E9 stand
        {"\xE2\x82\xAC",     "\xE2\x82\xAC"}, // U+20AC
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\xC3",             "?"},            // a sequence cut short
        {"\x80\xFF",         "??"},
        {"\xC0\xAF",         "??"},           // an overlong "/"
        {"\xED\xA0\x80",     "???"},          // a surrogate
        {"\xF4\x90\x80\x80", "????"},         // beyond U+10FFFF
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleText(c.text), c.shown) << c.text;
    }
}

} // namespace
