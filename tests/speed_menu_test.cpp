#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/generation.h"
#include "engine/grid.h"
#include "frontends/headless/headless.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "tests/support/menu_script.h"
#include "ui/program.h"

namespace {

using menu_test::ExpectedLine;

// What the entry below finds after the menu.
struct AfterMenu {
    bool buffered = false;
    bool picture_restored = false;
    bool cursor_home = false;
    std::uint8_t next_key = 0;
};

// The field is on the screen and saved; one key is typed before the menu is drawn; after
// the menu, the next key read shows what the menu left in the queue for its caller.
std::function<void()> SpeedMenuEntry(bool start_buffered, AfterMenu& after) {
    return [start_buffered, &after] {
        menu_test::PrepareMenuField();
        BufferedMode = start_buffered;
        const menu_test::Field saved = menu_test::CopyOf(SavedScreen);
        while (!KeyPressed()) {
        }
        SpeedMenu();
        after.buffered = BufferedMode;
        after.picture_restored = menu_test::EvenBank() == saved &&
                                 menu_test::CopyOf(WorkGrid) == saved &&
                                 menu_test::CopyOf(SavedScreen) == saved;
        const VideoState& video = CurrentVideoState();
        after.cursor_home = video.cursor_column == 0 && video.cursor_row == 0;
        after.next_key = ReadKey();
    };
}

enum class Page { None, EgaVga, Cga };

struct SpeedMenuCase {
    const char* name;
    bool buffered_before;
    const char* typed_early; // typed before the menu is drawn: must be discarded
    const char* keys;        // the command and, after a page, the key that ends it
    bool buffered_after;
    Page page;
};

// clang-format off
const SpeedMenuCase Cases[] = {
    {"E selects Ega/Vga",                 false, "c",     "E" "k", true,  Page::EgaVga},
    {"e selects Ega/Vga",                 false, "c",     "e" "k", true,  Page::EgaVga},
    {"V selects Ega/Vga",                 false, "c",     "V" "k", true,  Page::EgaVga},
    {"v selects Ega/Vga",                 false, "c",     "v" "k", true,  Page::EgaVga},
    {"Ega/Vga again still shows its page", true, "c",     "e" "k", true,  Page::EgaVga},
    {"C selects Cga",                     true,  "e",     "C" "k", false, Page::Cga},
    {"c selects Cga",                     true,  "e",     "c" "k", false, Page::Cga},
    {"Cga again still shows its page",    false, "e",     "c" "{F1}", false, Page::Cga},
    {"an extended key ends a page",       true,  "c",     "e" "{F1}", true, Page::EgaVga},
    {"F1 changes nothing",                true,  "c",     "{F1}",  true,  Page::None},
    {"F1 in Cga changes nothing",         false, "e",     "{F1}",  false, Page::None},
    {"Esc changes nothing",               true,  "c",     "{Esc}", true,  Page::None},
    {"an unlisted letter",                false, "e",     "x",     false, Page::None},
    // The scan codes of F9 and Down are the codes of 'C' and 'P': they must not act.
    {"F9, whose scan code is C",          true,  "c",     "{F9}",  true,  Page::None},
    {"Down, whose scan code is P",        true,  "c",     "{Down}", true, Page::None},
    {"an early extended key is drained",  false, "{F1}",  "e" "k", true,  Page::EgaVga},
    {"an early T is drained",             true,  "t",     "x",     true,  Page::None},
};
// clang-format on

std::vector<ExpectedLine> ExpectedPrint(const SpeedMenuCase& c) {
    std::vector<ExpectedLine> lines = {
        {"          -- Speed Menu --", false},
        {"Test the speed   Ega/Vga card mode ", true},
        {"<F1> main menu   Cga card mode  ", true},
        {" ", false},
        {c.buffered_before ? " Currently in Ega/Vga display mode. "
                           : "   Currently in Cga display mode.",
         false},
    };
    if (c.page == Page::EgaVga) {
        lines.insert(lines.end(), {{"      -- Now in Ega/Vga mode-- ", false},
                                   {"This mode is optimized to work with", false},
                                   {"display adapters that use tons of", false},
                                   {"wait states, like the Vga or Ega.", false},
                                   {"    <F1> for the main menu.", true}});
    } else if (c.page == Page::Cga) {
        lines.insert(lines.end(), {{"       -- Now in CGA mode-- ", false},
                                   {"This mode is optimized to work with", false},
                                   {"display adapters that do not add many", false},
                                   {"wait states, like the CGA card.", false},
                                   {"     <F1> for the main menu.", true}});
    }
    return lines;
}

TEST(SpeedMenu, KeyTable) {
    for (const SpeedMenuCase& c : Cases) {
        AfterMenu after;
        const HeadlessResult result =
            menu_test::RunMenuKeys(SpeedMenuEntry(c.buffered_before, after), c.typed_early, c.keys);

        ASSERT_EQ(result.exit_status, 0) << c.name;
        EXPECT_EQ(after.buffered, c.buffered_after) << c.name;
        EXPECT_EQ(after.next_key, 'z') << c.name;
        EXPECT_TRUE(after.picture_restored) << c.name;
        EXPECT_TRUE(after.cursor_home) << c.name;
        menu_test::ExpectPrinted(scenario::Printed(result.trace, scenario::UnfinishedLine::Kept),
                                 ExpectedPrint(c), c.name);
    }
}

// The whole program: a mode chosen in the Speed menu applies to the single steps of the main
// menu at once, and after the page the main menu is drawn again.
TEST(SpeedMenu, ChoiceReachesTheMainMenu) {
    HeadlessOptions options;
    options.keys = "xsck{wait 5}{check after}q";
    bool buffered_at_check = true;
    options.on_check = [&](std::string_view) { buffered_at_check = BufferedMode; };
    options.keep_trace = true;
    const HeadlessResult result = RunHeadless(options);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_FALSE(buffered_at_check);

    int main_menus = 0;
    for (const menu_test::PrintedLine& line :
         scenario::Printed(result.trace, scenario::UnfinishedLine::Kept)) {
        main_menus += line.text == "            -- Main Menu --           " ? 1 : 0;
    }
    EXPECT_EQ(main_menus, 2);
}

} // namespace
