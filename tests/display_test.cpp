// Video control and the text writers, observed through the interrupts that the runner traces.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/text.h"
#include "display/video.h"
#include "engine/grid.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/frontend.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/scenario.h"

namespace {

using scenario::Interrupt;
using scenario::TeletypeCalls;
using scenario::TeletypeChar;

// Each call becomes "number:AX/BX" in hex with a closing space, so an expected string has to end
// with a space as well.
std::string Describe(const std::vector<Interrupt>& calls) {
    std::string text;
    char item[32];
    for (const Interrupt& call : calls) {
        std::snprintf(item, sizeof item, "%02X:%04X/%04X ", call.number, call.ax, call.bx);
        text += item;
    }
    return text;
}

std::vector<Interrupt> InterruptsOf(const std::function<void()>& entry) {
    return scenario::Interrupts(scenario::Run("", {}, entry).trace);
}

// Characters and colours as "c2" pairs, so that a failure shows the whole line.
std::string Describe(const std::vector<TeletypeChar>& chars) {
    std::string text;
    for (const TeletypeChar& c : chars) {
        // Codes below 20h, such as the line end and the arrows, show as a dot; the digit after
        // each character is its colour.
        text += c.code >= 0x20 ? static_cast<char>(c.code) : '.';
        text += static_cast<char>('0' + c.color);
    }
    return text;
}

std::vector<TeletypeChar> Written(const std::function<void()>& entry) {
    return TeletypeCalls(scenario::Run("", {}, entry).trace);
}

// Pairs text[i] with the digit colors[i], so colors must be at least as long as text; '3' becomes
// colour 3.
std::vector<TeletypeChar> Expected(const std::string& text, const std::string& colors) {
    std::vector<TeletypeChar> chars;
    for (std::size_t i = 0; i < text.size(); ++i) {
        chars.push_back({static_cast<std::uint8_t>(text[i]), colors[i] - '0'});
    }
    return chars;
}

// The background keeps its low four bits, so 16 gives 0 and 31 gives 0F. The palette keeps the
// lowest bit, so 2 gives 0 and 3 gives 1, with BH = 1 to tell the two requests apart.
TEST(Video, ColourArgumentsAreMaskedToTheirRegisterBits) {
    const auto calls = InterruptsOf([] {
        SetBackground(16);
        SetBackground(31);
        SetPalette(2);
        SetPalette(3);
    });
    EXPECT_EQ(Describe(calls), "10:0B00/0000 10:0B00/000F 10:0B00/0100 10:0B00/0101 ");
}

// SetVideoMode takes both colours from the globals at the time of the call. The second mode set
// shows BX 000F because the background call before it left that value there.
TEST(Video, EveryModeSetReappliesPaletteThenBackground) {
    const auto calls = InterruptsOf([] {
        PaletteId = 1;
        BackgroundColor = 15;
        SetVideoMode(4);
        PaletteId = 0;
        BackgroundColor = 2;
        SetVideoMode(3);
    });
    EXPECT_EQ(Describe(calls), "10:0004/0000 10:0B00/0101 10:0B00/000F "
                               "10:0003/000F 10:0B00/0100 10:0B00/0002 ");
}

// The BIOS returns the column count in AH beside the mode in AL: 5003h for mode 3 with 80 columns,
// 2804h for mode 4 with 40. The upper byte has to be dropped for these comparisons to hold.
TEST(Video, GetVideoModeGivesTheModeWithoutTheColumnCount) {
    std::uint16_t mode_found[2] = {};
    const auto calls = InterruptsOf([&] {
        mode_found[0] = GetVideoMode();
        SetVideoMode(4);
        mode_found[1] = GetVideoMode();
    });
    EXPECT_EQ(mode_found[0], 3);
    EXPECT_EQ(mode_found[1], 4);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().ax, 0x0F00);
}

// Colour 3 goes to the digits 1 to 9, codes 14h to 1Eh (the arrows among them), capitals, '<' and
// '>'. The rest, 0 and the line end included, stays in colour 2. PutLine and PutText leave even
// "<1>" in colour 2.
TEST(Text, HighlightMarksKeyNamesOnly) {
    struct Case {
        const char* name;
        void (*entry)();
        std::string text, colors;
    };
    // clang-format off
    const Case cases[] = {
        {"key name in brackets", [] { PutHighlighted("      <F1> for the main menu.    "); },
         "      <F1> for the main menu.    \r\n",
         "222222333322222222222222222222222" "22"},
        {"command letters", [] { PutHighlighted("   Run life     About life    Quit    "); },
         "   Run life     About life    Quit    \r\n",
         "22232222222222223222222222222232222222" "22"},
        {"range edges", [] { PutHighlighted("09\x13\x14\x1e\x1f@AZ[az;<=>?"); },
         "09\x13\x14\x1e\x1f@AZ[az;<=>?\r\n",
         "23233223322223232" "22"},
        {"arrows", [] { PutHighlighted("\x18 \x19 \x1b \x1a moves"); },
         "\x18 \x19 \x1b \x1a moves\r\n",
         "3232323222222" "22"},
        {"plain line", [] { PutLine("Abc <1>"); }, "Abc <1>\r\n", "2222222" "22"},
        {"plain text", [] { PutText("Abc <1>"); }, "Abc <1>", "2222222"},
        {"empty text makes no call", [] { PutText(""); }, "", ""},
        {"empty line is the line end alone", [] { PutLine(""); }, "\r\n", "22"},
        {"empty highlighted line too", [] { PutHighlighted(""); }, "\r\n", "22"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(Written(c.entry)), Describe(Expected(c.text, c.colors))) << c.name;
    }
}

// AH is 0E and AL the character; BH is the page, 0, and BL the colour. The line end takes two
// calls of its own, CR before LF.
TEST(Text, EachCharacterIsOneTeletypeCallOnPageZero) {
    const auto calls = InterruptsOf([] { PutHighlighted("aB"); });
    EXPECT_EQ(Describe(calls), "10:0E61/0002 10:0E42/0003 10:0E0D/0002 10:0E0A/0002 ");
}

// The limit applies after CR LF is added: 78 characters and the line end make exactly 80, while
// with 79 the CR is the eightieth and the LF is lost.
TEST(Text, TextsAreCutAtEightyCharactersLineEndIncluded) {
    struct Case {
        const char* name;
        // A plain function pointer accepts a lambda only if it captures nothing, so each case
        // builds its own string inside the lambda.
        void (*entry)();
        std::string expected;
    };
    const std::string a100(100, 'a');
    const std::string a79(79, 'a');
    // clang-format off
    const Case cases[] = {
        {"PutText", [] { PutText(std::string(100, 'a')); }, std::string(80, 'a')},
        {"PutLine, long", [] { PutLine(std::string(100, 'a')); }, std::string(80, 'a')},
        {"PutLine, 79", [] { PutLine(std::string(79, 'a')); }, a79 + "\r"},
        {"PutLine, 78", [] { PutLine(std::string(78, 'a')); }, std::string(78, 'a') + "\r\n"},
        {"PutHighlighted, long", [] { PutHighlighted(std::string(100, 'a')); },
         std::string(80, 'a')},
        {"PutHighlighted, 79", [] { PutHighlighted(std::string(79, 'a')); }, a79 + "\r"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string written;
        for (const TeletypeChar& ch : Written(c.entry)) {
            written += static_cast<char>(ch.code);
        }
        EXPECT_EQ(written, c.expected) << c.name;
    }
}

// In mode 4 a row has 40 columns, so the fortieth dash already moves the cursor to row 1, column
// 0. The line end then takes it down to row 2 and leaves row 1 empty.
TEST(Text, FullRowWrapsSoThatAnEmptyRowFollows) {
    VideoState state_after{};
    scenario::Run("", {}, [&] {
        SetVideoMode(4);
        PutLine(std::string(40, '-'));
        state_after = CurrentVideoState();
    });
    EXPECT_EQ(state_after.cursor_row, 2);
    EXPECT_EQ(state_after.cursor_column, 0);
}

TEST(Text, WaitKeyDropsWaitingKeysWaitsForANewOneAndDropsItToo) {
    // 'a' and F1 are waiting before the call; F2 is the new key; 'x' is read afterwards.
    std::uint8_t key_after_wait = 0;
    const HeadlessResult result = scenario::Run("{F2}x", {}, [&] {
        PostKeyCode('a');
        PostExtendedKey(ScanCode::F1);
        WaitKey();
        // Had 'a' or F1 ended the wait, or had F2 stayed in the queue, this read would meet a
        // leftover key before 'x'.
        key_after_wait = ReadKey();
    });
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(key_after_wait, 'x');
}

TEST(Text, RestoreScreenHomesTheCursorAndPutsTheSavedPictureBack) {
    // No headless run surrounds this test, so it sets up the BIOS state itself.
    ResetBios();
    SetVideoMode(4);
    ClearGrid();
    // Set before SaveScreen, this cell belongs to the saved picture and must survive; the text and
    // the mark come later and must go.
    SetCell(10, 10);
    SaveScreen();
    SetBiosCursor(20, 12);
    PutLine("menu text");
    OrCellBits(3, 150, NibbleBits); // a mark on an overlay line

    RestoreScreen();
    EXPECT_EQ(CurrentVideoState().cursor_column, 0);
    EXPECT_EQ(CurrentVideoState().cursor_row, 0);
    // The screen and WorkGrid must both match SavedScreen again, since RestoreScreen brings back
    // the two together.
    EXPECT_EQ(std::memcmp(ScreenBuffer, SavedScreen, EvenBankBytes), 0);
    EXPECT_EQ(std::memcmp(WorkGrid, SavedScreen, EvenBankBytes), 0);
    EXPECT_NE(GetCell(10, 10), 0);
    EXPECT_EQ(GetCell(3, 150), 0);
}

} // namespace
