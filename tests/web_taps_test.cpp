// Taps on the web page's picture: the key that the text under the finger names, on the
// program's own menus and pages as the headless runner leaves them on the screen.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "display/text.h"
#include "display/video.h"
#include "frontends/headless/headless.h"
#include "frontends/web/taps.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/frontend.h"

namespace {

constexpr int Rows = 25;

struct Tap {
    const char* where;
    int column; // the character cell tapped, from 0
    int row;
    TappedKey expected;
};

TappedKey Plain(char ch) {
    return {TappedKey::Plain, static_cast<std::uint8_t>(ch)};
}

TappedKey Extended(std::uint8_t scan_code) {
    return {TappedKey::Extended, scan_code};
}

constexpr TappedKey NoKey{};

// A tap on the middle of a cell, a finger's reach of a third of a cell.
TappedKey TapCell(int column, int row) {
    const double columns = TextColumns();
    return KeyAtTap((column + 0.5) / columns, (row + 0.5) / Rows, 0.33 / columns, 0.33 / Rows);
}

std::string Describe(TappedKey key) {
    return std::to_string(key.kind) + ":" + std::to_string(key.code);
}

TEST(WebTaps, MenuWordsAndPagePromptsPressTheirKeys) {
    const std::map<std::string, std::vector<Tap>> taps = {
        {"title",
         {
             {"the < of <F1>", 55, 14, Extended(ScanCode::F1)},
             {"the sentence that names <F1>", 21, 14, Extended(ScanCode::F1)},
             {"capitals of text mode name no key", 26, 1, NoKey},
             {"a blank line", 30, 12, NoKey},
         }},
        {"main",
         {
             {"the E of Edit image", 3, 1, Plain('E')},
             {"image", 9, 1, Plain('E')},
             {"Colors", 18, 1, Plain('C')},
             {"Speed", 32, 1, Plain('S')},
             {"Run life", 9, 2, Plain('R')},
             {"About life", 22, 2, Plain('A')},
             {"Quit", 32, 2, Plain('Q')},
             {"the blanks between two entries", 14, 1, NoKey},
             {"the title line, no highlight", 20, 0, NoKey},
             {"the field below the menu", 20, 12, NoKey},
         }},
        {"edit",
         {
             {"the up arrow", 0, 1, Extended(ScanCode::Up)},
             {"the down arrow", 2, 1, Extended(ScanCode::Down)},
             {"the left arrow", 4, 1, Extended(ScanCode::Left)},
             {"the right arrow", 6, 1, Extended(ScanCode::Right)},
             {"moves box: four keys, none chosen", 10, 1, NoKey},
             {"Clears all cells", 27, 1, Plain('C')},
             {"<INS>", 2, 2, Extended(ScanCode::Ins)},
             {"adds a cell", 9, 2, Extended(ScanCode::Ins)},
             {"Reads a disk file", 30, 2, Plain('R')},
             {"zaps a cell", 14, 3, Extended(ScanCode::Del)},
             {"Writes a disk file", 30, 3, Plain('W')},
             {"Adds random cells", 8, 4, Plain('A')},
             {"Single step", 25, 4, Plain('S')},
             {"for the main menu", 20, 5, Extended(ScanCode::F1)},
         }},
        {"speed",
         {
             {"Test the speed", 10, 1, Plain('T')},
             {"the V of Ega/Vga", 21, 1, Plain('V')},
             {"the word Ega/Vga", 19, 1, Plain('E')},
             {"card mode after Ega/Vga", 27, 1, Plain('E')},
             {"main menu after <F1>", 7, 2, Extended(ScanCode::F1)},
             {"Cga card mode", 24, 2, Plain('C')},
             {"the mode line, no highlight", 15, 4, NoKey},
         }},
        {"about",
         {
             {"<SPACE>", 30, 22, Plain(' ')},
             {"more, after <SPACE>", 40, 22, Plain(' ')},
             {"the page's prose", 20, 4, NoKey},
         }},
    };
    std::map<std::string, int> checked;
    HeadlessOptions options;
    options.keys = "{check title}x{check main}e{check edit}{Esc}s{check speed}{F1}a{check about}"
                   "  q";
    options.on_check = [&](std::string_view tag) {
        const std::string name(tag);
        for (const Tap& tap : taps.at(name)) {
            EXPECT_EQ(Describe(TapCell(tap.column, tap.row)), Describe(tap.expected))
                << name << ": " << tap.where;
        }
        ++checked[name];
    };
    RunHeadless(options);
    EXPECT_EQ(checked.size(), taps.size());
}

// A finger lands beside the text more often than on it: the nearest character within its
// reach counts, and nothing beyond.
TEST(WebTaps, AFingerBesideTheTextReachesTheNearestCharacter) {
    std::vector<std::string> results;
    HeadlessOptions options;
    options.keys = "x{check main}q";
    options.on_check = [&](std::string_view) {
        const double column = (32 + 0.5) / 40; // over Quit, in row 2
        for (const double row : {2.5, 3.4, 3.9, 5.0}) {
            results.push_back(Describe(KeyAtTap(column, row / Rows, 0.5 / 40, 1.0 / Rows)));
        }
    };
    RunHeadless(options);
    const std::string quit = Describe(Plain('Q'));
    const std::string none = Describe(NoKey);
    EXPECT_EQ(results, (std::vector<std::string>{quit, quit, quit, none}));
}

// The console's own text in mode 4 takes the highlight's value throughout: its capitals are
// no key names, though a key name in angle brackets is.
TEST(WebTaps, ConsoleTextInMode4NamesOnlyBracketedKeys) {
    RunProgram([] {
        SetVideoMode(4);
        PutHighlighted("Edit image");
        WriteConsoleLine("Edit image");
        WriteConsoleLine("Then press <ENTER> or <ESC>");
        EXPECT_EQ(Describe(TapCell(6, 0)), Describe(Plain('E')));
        EXPECT_EQ(Describe(TapCell(6, 1)), Describe(NoKey));
        EXPECT_EQ(Describe(TapCell(0, 2)), Describe(NoKey));
        EXPECT_EQ(Describe(TapCell(13, 2)), Describe(Plain('\r')));
        EXPECT_EQ(Describe(TapCell(24, 2)), Describe(Plain('\x1B')));
    });
}

} // namespace
