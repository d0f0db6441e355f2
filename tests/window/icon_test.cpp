// The window's icon is the desktop entry's: every square of packaging/vivarix.svg, pixel for
// pixel.

#include <gtest/gtest.h>

#include <fstream>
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
    // (Read by hand: GCC 12's optimised sanitizer build reports std::regex's own code.)
    std::uint32_t expected[IconSize * IconSize] = {};
    int rects = 0;
    for (std::size_t at = text.find("<rect "); at != std::string::npos;
         at = text.find("<rect ", at + 1)) {
        const std::string element = text.substr(at, text.find("/>", at) - at);
        // The value of attribute `name`, or `otherwise` where the element has none.
        const auto attribute = [&element](const char* name, const char* otherwise) {
            const std::string key = std::string(" ") + name + "=\"";
            const std::size_t start = element.find(key);
            if (start == std::string::npos) {
                return std::string(otherwise);
            }
            const std::size_t value = start + key.size();
            return element.substr(value, element.find('"', value) - value);
        };
        const int x0 = std::stoi(attribute("x", "0"));
        const int y0 = std::stoi(attribute("y", "0"));
        const std::string fill = attribute("fill", "");
        ASSERT_TRUE(fill.size() == 7 && fill[0] == '#') << element;
        const std::uint32_t color =
            0xFF000000u | static_cast<std::uint32_t>(std::stoul(fill.substr(1), nullptr, 16));
        for (int y = y0; y < y0 + std::stoi(attribute("height", "0")); ++y) {
            for (int x = x0; x < x0 + std::stoi(attribute("width", "0")); ++x) {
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
