// The window's icon is the desktop entry's: every square of packaging/vivarix.svg, pixel for
// pixel.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "frontends/window/icon.h"

namespace {

std::uint32_t icon[IconSize * IconSize];

TEST(WindowIcon, DrawsTheSquaresOfTheDesktopIcon) {
    std::ifstream in(VIVARIX_SOURCE_DIR "/packaging/vivarix.svg");
    std::stringstream svg;
    svg << in.rdbuf();
    const std::string text = svg.str();
    BuildIcon(icon);

    // <rect [x=".." y=".."] width=".." height=".." [rx=".."] fill="#RRGGBB"/>, later ones on top.
    const std::regex rect(
        R"re(<rect(?: x="(\d+)" y="(\d+)")? width="(\d+)" height="(\d+)"(?: rx="\d+")? )re"
        R"re(fill="#([0-9A-Fa-f]{6})"/>)re");
    std::uint32_t expected[IconSize * IconSize] = {};
    int rects = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), rect);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const int x0 = m[1].matched ? std::stoi(m[1]) : 0;
        const int y0 = m[2].matched ? std::stoi(m[2]) : 0;
        const std::uint32_t color =
            0xFF000000u | static_cast<std::uint32_t>(std::stoul(m[5], nullptr, 16));
        for (int y = y0; y < y0 + std::stoi(m[4]); ++y) {
            for (int x = x0; x < x0 + std::stoi(m[3]); ++x) {
                expected[y * IconSize + x] = color;
            }
        }
        ++rects;
    }
    ASSERT_EQ(rects, 7);

    // The rounded corners are left to the drawing; everything else matches.
    constexpr int Corner = 6;
    int compared = 0;
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            const bool in_corner =
                (x < Corner || x >= IconSize - Corner) && (y < Corner || y >= IconSize - Corner);
            if (!in_corner) {
                ASSERT_EQ(icon[y * IconSize + x], expected[y * IconSize + x]) << x << ", " << y;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, IconSize * IconSize - 4 * Corner * Corner);
    // The very corner is outside the tile: transparent.
    EXPECT_EQ(icon[0] >> 24, 0u);
    EXPECT_EQ(icon[IconSize * IconSize - 1] >> 24, 0u);
}

} // namespace
