/*
 * Checks the bitmaps in Font8x8, where a character code selects eight row bytes, the bottom row
 * last and bit 0 the rightmost pixel. The tests read the table directly and share no state, so
 * their order does not matter. Their checks do not stop at a failure, so one run reports every bad
 * glyph by its code.
 */
#include "platform/pc/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 8;
constexpr int kDescenderRow = 7;

std::string CodeName(int code) {
    char name[16];
    std::snprintf(name, sizeof name, "code %02Xh", code);
    return name;
}

bool IsBlank(int code) {
    return std::all_of(Font8x8[code], Font8x8[code] + kRows,
                       [](std::uint8_t row) { return row == 0; });
}

// The glyphs the program's texts need: printable ASCII and the four arrows.
std::vector<int> RequiredCodes() {
    std::vector<int> codes = {0x18, 0x19, 0x1A, 0x1B};
    // Starts after the space, 20h, which must be blank and would fail the test for drawn glyphs.
    for (int code = 0x21; code <= 0x7E; ++code) {
        codes.push_back(code);
    }
    return codes;
}

TEST(Font, RequiredGlyphsAreDrawnAndAllDiffer) {
    const std::vector<int> codes = RequiredCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        EXPECT_FALSE(IsBlank(codes[i])) << CodeName(codes[i]);
        for (std::size_t j = i + 1; j < codes.size(); ++j) {
            EXPECT_NE(std::memcmp(Font8x8[codes[i]], Font8x8[codes[j]], kRows), 0)
                << CodeName(codes[i]) << " looks like " << CodeName(codes[j]);
        }
    }
}

TEST(Font, SpaceAndNulAreBlank) {
    EXPECT_TRUE(IsBlank(' '));
    EXPECT_TRUE(IsBlank(0));
}

TEST(Font, OnlyDescendersReachTheBottomRow) {
    const std::string descenders = "gjpqy";
    for (int code = 0x41; code <= 0x7A; ++code) {
        // Skips 5Bh to 60h, the punctuation between Z and a.
        if (std::isalpha(code) == 0) {
            continue;
        }
        // Checked both ways: 'q' must light the bottom row, 'Q' must not.
        const bool expected = descenders.find(static_cast<char>(code)) != std::string::npos;
        EXPECT_EQ(Font8x8[code][kDescenderRow] != 0, expected)
            << CodeName(code) << " '" << static_cast<char>(code) << "'";
    }
}

// Adjacent letters and digits would run together if either lit the rightmost column.
TEST(Font, LettersAndDigitsLeaveTheRightColumnDark) {
    for (int code = 0x30; code <= 0x7A; ++code) {
        if (std::isalnum(code) == 0) {
            continue;
        }
        for (int row = 0; row < kRows; ++row) {
            // A row of 7Eh passes, 7Fh fails.
            EXPECT_EQ(Font8x8[code][row] & 0x01, 0)
                << CodeName(code) << " '" << static_cast<char>(code) << "' row " << row;
        }
    }
}

} // namespace
