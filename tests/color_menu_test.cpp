#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/video.h"
#include "engine/grid.h"
#include "frontends/headless/headless.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "tests/support/menu_script.h"
#include "ui/program.h"

namespace {

// The colours are set and in effect, a field is on the screen; one key is typed before the
// menu is drawn; after the menu, the next key read shows what it left in the queue.
std::function<void()> ColorMenuEntry(std::uint16_t background, std::uint16_t palette,
                                     std::uint8_t& next_key) {
    return [=, &next_key] {
        BackgroundColor = background;
        PaletteId = palette;
        menu_test::PrepareMenuField();
        while (!KeyPressed()) {
        }
        ColorMenu();
        next_key = ReadKey();
    };
}

// The colour calls of the BIOS (int 10h, AH = 0Bh) from the first character of the menu on:
// "B<colour>" for a background, "P<palette>" for a palette, separated by blanks.
std::string ColorCalls(const std::vector<std::string>& trace) {
    std::string calls;
    bool menu_drawn = false;
    for (const std::string& line : trace) {
        menu_drawn = menu_drawn || line.rfind("int 10h AX=0E", 0) == 0;
        if (menu_drawn && line.rfind("int 10h AX=0B00 BX=", 0) == 0) {
            const unsigned bx = static_cast<unsigned>(std::stoul(line.substr(19, 4), nullptr, 16));
            if (!calls.empty()) {
                calls += ' ';
            }
            calls += bx >> 8 == 0 ? 'B' : 'P';
            calls += std::to_string(bx & 0xFFu);
        }
    }
    return calls;
}

struct ColorCase {
    const char* name;
    std::uint16_t background_before, palette_before;
    const char* typed_early; // typed before the menu is drawn: must be discarded
    const char* keys;        // ending with the key that leaves the menu
    std::uint16_t background_after, palette_after;
    const char* calls;
};

// clang-format off
const ColorCase Cases[] = {
    {"A sets colour 0",                 7, 1, "c",    "A ",      0, 1, "B0"},
    {"a sets colour 0",                 7, 1, "c",    "a ",      0, 1, "B0"},
    {"P sets colour 15",                0, 1, "c",    "P ",      15, 1, "B15"},
    {"p sets colour 15",                0, 1, "c",    "p{Esc}",  15, 1, "B15"},
    {"E sets colour 4",                 0, 0, "c",    "E ",      4, 0, "B4"},
    {"Q, q, 0 and 3 change nothing",    6, 1, "c",    "Qq03 ",   6, 1, ""},
    {"1 selects palette 0",             6, 1, "c",    "1 ",      6, 0, "P0"},
    {"2 selects palette 1",             6, 0, "c",    "2 ",      6, 1, "P1"},
    {"letters and digits in a row",     6, 1, "c",    "b1C2 ",   2, 1, "B1 P0 B2 P1"},
    {"up on 15 gives 0",                15, 1, "c",   "{Up} ",   0, 1, "B0 P1"},
    {"down on 0 gives 15",              0, 1, "c",    "{Down} ", 15, 1, "B15 P1"},
    {"down on 5 gives 4",               5, 0, "c",    "{Down} ", 4, 0, "B4 P0"},
    {"left selects palette 0",          9, 1, "c",    "{Left} ", 9, 0, "B9 P0"},
    {"right selects palette 1",         9, 0, "c",    "{Right} ", 9, 1, "B9 P1"},
    // Every extended key applies both colours again, the ones that end the menu or do nothing.
    {"F1 applies both and ends",        3, 0, "c",    "{F1}",    3, 0, "B3 P0"},
    {"an unlisted extended key",        3, 1, "c",    "{Home} ", 3, 1, "B3 P1"},
    // The scan code of End (79) is the code of 'O', that of F9 (67) the code of 'C'.
    {"End's scan code is no letter",    3, 1, "c",    "{End}{F9} ", 3, 1, "B3 P1 B3 P1"},
    {"Esc ends without a call",         3, 1, "c",    "{Esc}",   3, 1, ""},
    {"blank ends without a call",       3, 1, "c",    " ",       3, 1, ""},
    {"an early extended key is drained", 3, 1, "{Up}", " ",      3, 1, ""},
    {"an early blank is drained",       3, 1, " ",    "b ",      1, 1, "B1"},
};
// clang-format on

menu_test::Field SamplePatterns() {
    ClearGrid();
    StampArch(60, 50);
    StampArch(80, 50);
    StampArch(100, 50);
    return menu_test::EvenBank();
}

TEST(ColorMenu, KeyTable) {
    const menu_test::Field samples = SamplePatterns();
    const std::vector<menu_test::ExpectedLine> menu_lines = {
        {"         -- Color Menu --            ", false},
        {"\x18 or \x19 to select background color.", true},
        {"\x1b or \x1a to select foreground color.", true},
        {"Please try to keep this text legible. ", false},
        {"      <F1> for the main menu.    ", true},
    };
    for (const ColorCase& c : Cases) {
        std::uint8_t next_key = 0;
        const HeadlessResult result = menu_test::RunMenuKeys(
            ColorMenuEntry(c.background_before, c.palette_before, next_key), c.typed_early, c.keys);

        ASSERT_EQ(result.exit_status, 0) << c.name;
        EXPECT_EQ(BackgroundColor, c.background_after) << c.name;
        EXPECT_EQ(PaletteId, c.palette_after) << c.name;
        EXPECT_EQ(CurrentVideoState().background, c.background_after) << c.name;
        EXPECT_EQ(CurrentVideoState().palette, c.palette_after) << c.name;
        EXPECT_EQ(ColorCalls(result.trace), c.calls) << c.name;
        EXPECT_EQ(next_key, 'z') << c.name;
        menu_test::ExpectPrinted(scenario::Printed(result.trace, scenario::UnfinishedLine::Kept),
                                 menu_lines, c.name);
        // Whatever the field held, the menu leaves the three samples and nothing else.
        EXPECT_TRUE(menu_test::EvenBank() == samples) << c.name;
        EXPECT_TRUE(menu_test::CopyOf(WorkGrid) == samples) << c.name;
        EXPECT_TRUE(menu_test::CopyOf(SavedScreen) == samples) << c.name;
    }
}

TEST(ColorMenu, SixteenArrowPressesComeBack) {
    for (const char* arrow : {"{Up}", "{Down}"}) {
        std::uint8_t next_key = 0;
        std::string keys = "c";
        for (int i = 0; i < 16; ++i) {
            keys += arrow;
        }
        HeadlessOptions options;
        options.keys = keys + " {wait 100}z";
        ASSERT_EQ(RunHeadless(options, ColorMenuEntry(6, 1, next_key)).exit_status, 0) << arrow;
        EXPECT_EQ(BackgroundColor, 6) << arrow;
    }
}

// A choice shows while the menu is still open, before the next key is typed.
TEST(ColorMenu, ColoursTakeEffectAtOnce) {
    std::uint8_t next_key = 0;
    std::vector<std::string> seen;
    HeadlessOptions options;
    options.keys = "ce{check}{Up}{check}1{check} {wait 100}z";
    options.on_check = [&](std::string_view) {
        const VideoState& video = CurrentVideoState();
        seen.push_back(std::to_string(video.background) + "/" + std::to_string(video.palette));
    };
    ASSERT_EQ(RunHeadless(options, ColorMenuEntry(0, 1, next_key)).exit_status, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"4/1", "5/1", "5/0"}));
}

// From the main menu: the colour chosen holds after the menu, and the run goes on from the
// three samples.
TEST(ColorMenu, FromTheMainMenu) {
    HeadlessOptions options;
    options.keys = "xcb2 {check}q";
    int background = -1;
    bool samples_shown = false;
    const menu_test::Field samples = SamplePatterns();
    options.on_check = [&](std::string_view) {
        background = CurrentVideoState().background;
        samples_shown = menu_test::CopyOf(SavedScreen) == samples;
    };
    EXPECT_EQ(RunHeadless(options).exit_status, 0);
    EXPECT_EQ(background, 1);
    EXPECT_TRUE(samples_shown);
}

} // namespace
