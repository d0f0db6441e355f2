// Taps on the field, where the program takes them: the Edit menu's cursor and a pattern's box go
// to the tapped cell, leaving the screen as the arrow keys that take them there leave it.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "frontends/headless/headless.h"
#include "platform/desktop/desktop.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/scenario.h"
#include "tests/support/scratch_files.h"

namespace {

using Memory = std::array<std::uint8_t, ScreenBufferBytes>;

// The display memory at {check look}; at {check tap}, whether the program took taps there, and
// a tap on the picture's pixel `tap`, when given.
struct TapRun {
    Memory memory{};
    bool looked = false;
    std::vector<bool> taking;
};

// A glider to read, in the run's folder.
constexpr const char* GliderText = "x = 3, y = 3\nbo$2bo$3o!\n";

TapRun RunKeys(const std::string& keys, std::optional<PictureTap> tap = std::nullopt) {
    const scratch_files::ScratchFolder folder;
    scratch_files::WriteFile(folder / "glider.rle", GliderText);
    TapRun run;
    HeadlessOptions options;
    options.keys = keys;
    options.dir = folder.path().string();
    options.on_check = [&](std::string_view tag) {
        if (tag == "look") {
            std::memcpy(run.memory.data(), ScreenBuffer, run.memory.size());
            run.looked = true;
        } else {
            run.taking.push_back(TakingTaps());
            if (tap) {
                PostTap(*tap);
            }
        }
    };
    RunHeadless(options);
    return run;
}

// The middle of a grid cell: cells are 2 pixels wide, one even scan line and the odd one below.
PictureTap CellTap(int x, int y) {
    return {2 * x + 1, 2 * y + 1};
}

std::string Keys(const char* key, int times) {
    return scenario::Repeat(key, times);
}

TEST(FieldTaps, TheCursorAndTheBoxGoWhereTheArrowsWouldTakeThem) {
    struct Case {
        const char* what;
        bool moves;         // the tap moves the cursor or the box: a run without it ends elsewhere
        std::string tapped; // {check tap} where the tap comes
        PictureTap tap;
        std::string arrows; // the same with the arrow keys
    };
    const std::string up30 = Keys("{Up}", 30);
    const std::string glider = "xerglider.rle{Enter}";
    const Case cases[] = {
        {"the Edit menu's cursor to a cell below its text", true, "xe{check tap}{Ins}",
         CellTap(30, 70), "xe" + Keys("{Down}", 20) + Keys("{Left}", 50) + "{Ins}"},
        {"a tap on the rows of the text, while it shows, moves nothing", false,
         "xe{check tap}{Ins}", CellTap(100, 10), "xe{Ins}"},
        {"with the text hidden, its rows are the field's; row 0 is row 1, as the arrows stop", true,
         "xe" + up30 + "{check tap}{Ins}", CellTap(10, 0),
         "xe" + up30 + Keys("{Up}", 19) + Keys("{Left}", 70) + "{Ins}"},
        {"a pattern's box centred on the tapped cell", true, glider + "{check tap} ",
         CellTap(100, 80), glider + Keys("{Right}", 20) + Keys("{Down}", 30) + " "},
        {"at an edge, the box as near the tap as it fits", true, glider + "{check tap} ",
         CellTap(159, 99), glider + Keys("{Right}", 78) + Keys("{Down}", 48) + " "},
        {"a tap off the picture counts at its edge",
         true,
         glider + "{check tap} ",
         {-40, 900},
         glider + Keys("{Left}", 78) + Keys("{Down}", 48) + " "},
    };
    for (const Case& c : cases) {
        const TapRun tapped = RunKeys(c.tapped + "{check look}", c.tap);
        const TapRun arrows = RunKeys(c.arrows + "{check look}");
        ASSERT_TRUE(tapped.looked && arrows.looked) << c.what;
        EXPECT_EQ(tapped.taking, std::vector<bool>{true}) << c.what;
        EXPECT_TRUE(tapped.memory == arrows.memory) << c.what;
        const TapRun untapped = RunKeys(c.tapped + "{check look}");
        EXPECT_EQ(tapped.memory != untapped.memory, c.moves) << c.what;
    }
}

// Elsewhere a tap is not taken, and not kept for a place that takes one later: the main menu,
// a typed line, the running field.
TEST(FieldTaps, ATapWhereTheProgramTakesNoneIsDropped) {
    const TapRun tapped =
        RunKeys("x{check tap}e{Ins}r{check tap}{Esc}{check look}", CellTap(30, 70));
    const TapRun untouched = RunKeys("xe{Ins}r{Esc}{check look}");
    EXPECT_EQ(tapped.taking, (std::vector<bool>{false, false}));
    EXPECT_TRUE(tapped.memory == untouched.memory);
}

} // namespace
