#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/video.h"
#include "engine/grid.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/screen_buffer.h"
#include "tests/menu_script.h"
#include "ui/program.h"

namespace {

constexpr std::size_t LineLength = 71;
constexpr int TextColumns = 80;
constexpr int TextRows = 25;

// clang-format off
const std::vector<std::string> Page1 = {
    "",
    "                         -- About life --",
    "",
    " The game of Life mimics the constantly changing status of cells in",
    " a colony over the course of many generations.  Like real cells,",
    " some groups of Life cells have interesting and unexpected properties.",
    " A collection of well-known groups is included with this program.",
    " To observe one of these groups in action, read its file (*.LIF) to the",
    " screen from the edit menu.",
    "",
    " The rules of Life are deceptively simple.  The game is played on a",
    " grid of squares, each of which is empty or contains a cell.  Each",
    " square has eight neighbor squares: four orthogonal and four",
    " diagonal.",
    "",
    " The future of each square is determined solely by the number of cells",
    " that surround it.  A cell persists into the next generation only if",
    " it has two or three neighbors.  An empty square stays empty unless it",
    " has exactly three living neighbors.  If an empty square has three",
    " neighbors, it will be filled with a cell on the next generation.",
    "",
    "",
    "                     Press <SPACE> for more . . .",
};
// clang-format on

std::string Padded(const std::string& text) {
    return text + std::string(LineLength - text.size(), ' ');
}

// One row of the text screen (mode 3: character and attribute bytes), without its end.
std::string TextRow(int row, std::size_t length) {
    std::string text;
    for (std::size_t c = 0; c < length; ++c) {
        text += static_cast<char>(
            ScreenBuffer[static_cast<std::size_t>(2 * TextColumns * row) + 2 * c]);
    }
    return text;
}

std::vector<std::string> TextScreen() {
    std::vector<std::string> rows;
    for (int r = 0; r < TextRows; ++r) {
        rows.push_back(TextRow(r, TextColumns));
    }
    return rows;
}

menu_test::Field saved_field;
std::uint8_t next_key;

// The main menu's state when it calls the pages: a field saved, colours of the user's own.
void AboutEntry() {
    InitialMode = GetVideoMode();
    BackgroundColor = 9;
    PaletteId = 0;
    menu_test::PrepareMenuField();
    saved_field = menu_test::CopyOf(SavedScreen);
    while (!KeyPressed()) {
    }
    ShowAbout();
    next_key = ReadKey();
}

// The trace without the teletype's characters: mode and colour calls, console lines.
std::vector<std::string> Events(const std::vector<std::string>& trace) {
    std::vector<std::string> events;
    for (const std::string& line : trace) {
        if (line.rfind("int 10h AX=0B00", 0) == 0) {
            events.push_back(line);
        } else if (line.rfind("int 10h AX=0E", 0) != 0) {
            // The BX that a mode set finds is whatever the previous call left there.
            events.push_back(line.substr(0, line.rfind("write", 0) == 0 ? line.size() : 15));
        }
    }
    return events;
}

class About : public ::testing::Test {
  protected:
    HeadlessResult Run(const std::string& keys) {
        HeadlessOptions options;
        options.keys = keys;
        options.keep_trace = true;
        options.on_check = [this](std::string_view) { screens_.push_back(TextScreen()); };
        return RunHeadless(options, AboutEntry);
    }

    std::vector<std::vector<std::string>> screens_; // the text screen at each check
};

// Both pages go through the console in the start-up mode, every line 71 characters; then
// mode 4 again with the colours the user chose.
TEST_F(About, PagesInTheStartUpModeThenModeFourAgain) {
    const HeadlessResult result = Run("c{check}a{wait 5}{check}b{wait 100}z");
    ASSERT_EQ(result.exit_status, 0);

    std::vector<std::string> expected = {"int 10h AX=0F00",         "int 10h AX=0004",
                                         "int 10h AX=0B00 BX=0100", "int 10h AX=0B00 BX=0009",
                                         "int 10h AX=0003",         "int 10h AX=0B00 BX=0100",
                                         "int 10h AX=0B00 BX=0009"};
    for (const std::string& line : Page1) {
        expected.push_back("write \"" + Padded(line) + "\"");
    }
    const std::vector<std::string> events = Events(result.trace);
    ASSERT_GE(events.size(), expected.size() + 21 + 3);
    EXPECT_EQ(std::vector<std::string>(
                  events.begin(), events.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);

    std::vector<std::string> page2;
    for (std::size_t i = expected.size(); i < expected.size() + 21; ++i) {
        ASSERT_EQ(events[i].rfind("write \"", 0), 0u) << "line " << i;
        page2.push_back(events[i].substr(7, events[i].size() - 8));
    }
    EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
              (std::vector<std::string>{"int 10h AX=0004", "int 10h AX=0B00 BX=0100",
                                        "int 10h AX=0B00 BX=0009"}));
    EXPECT_EQ(events.size(), expected.size() + 21 + 3);

    // Page 2's layout: every line 71 characters, blanks where the layout has them, text
    // starting after one blank, the signature after 40.
    for (std::size_t i = 0; i < page2.size(); ++i) {
        EXPECT_EQ(page2[i].size(), LineLength) << "page 2, line " << i + 1;
    }
    for (const std::size_t blank : {1u, 3u, 8u, 14u, 17u, 19u, 20u}) {
        EXPECT_EQ(page2[blank - 1], std::string(LineLength, ' ')) << "page 2, line " << blank;
    }
    EXPECT_EQ(page2[1], Padded(Page1[1]));
    for (const std::size_t text : {4u, 5u, 6u, 7u, 9u, 10u, 11u, 12u, 13u, 15u, 16u}) {
        EXPECT_EQ(page2[text - 1][0], ' ') << "page 2, line " << text;
        EXPECT_NE(page2[text - 1][1], ' ') << "page 2, line " << text;
    }
    EXPECT_EQ(page2[17].substr(0, 41).find_first_not_of(' '), 40u);
    EXPECT_EQ(page2[20], Padded("                  Press <SPACE> for the main menu."));

    // Each page stands complete on a cleared screen, from the top, while its key is awaited.
    ASSERT_EQ(screens_.size(), 2u);
    for (int r = 0; r < TextRows; ++r) {
        const std::string row1 = r < 23 ? Padded(Page1[static_cast<std::size_t>(r)]) : "";
        const std::string row2 = r < 21 ? page2[static_cast<std::size_t>(r)] : "";
        EXPECT_EQ(screens_[0][static_cast<std::size_t>(r)],
                  row1 + std::string(80 - row1.size(), ' '))
            << "page 1, row " << r + 1;
        EXPECT_EQ(screens_[1][static_cast<std::size_t>(r)],
                  row2 + std::string(80 - row2.size(), ' '))
            << "page 2, row " << r + 1;
    }

    // Back as the main menu saved it: cells, colours, palette.
    const VideoState& video = CurrentVideoState();
    EXPECT_EQ(video.mode, 4);
    EXPECT_EQ(video.background, 9);
    EXPECT_EQ(video.palette, 0);
    EXPECT_EQ(BackgroundColor, 9);
    EXPECT_EQ(PaletteId, 0);
    EXPECT_EQ(video.cursor_column, 0);
    EXPECT_EQ(video.cursor_row, 0);
    EXPECT_TRUE(menu_test::EvenBank() == saved_field);
    EXPECT_TRUE(menu_test::CopyOf(WorkGrid) == saved_field);
    for (std::size_t b = OddBankOffset; b < UsedBufferBytes; ++b) {
        ASSERT_EQ(ScreenBuffer[b], 0) << "odd bank byte " << b;
    }
    EXPECT_EQ(next_key, 'z');
}

// Extended keys turn the pages like any other key and leave no scan code for the main menu.
TEST_F(About, ExtendedKeysLeaveNothingBehind) {
    const HeadlessResult result = Run("{F1}{F1}{wait 5}{Up}{wait 100}z");
    ASSERT_EQ(result.exit_status, 0);
    EXPECT_EQ(next_key, 'z');
    EXPECT_EQ(CurrentVideoState().mode, 4);
}

// The history paragraph names the inventor and the first publication.
TEST_F(About, PageTwoStatesTheGamesOrigin) {
    const HeadlessResult result = Run("xa{wait 5}b{wait 100}z");
    ASSERT_EQ(result.exit_status, 0);
    std::string page2;
    const std::vector<std::string> events = Events(result.trace);
    for (std::size_t i = 7 + Page1.size(); i < 7 + Page1.size() + 7; ++i) {
        page2 += events[i];
    }
    for (const char* fact : {"John Horton Conway", "Martin Gardner", "Mathematical Games",
                             "Scientific American", "October 1970"}) {
        EXPECT_NE(page2.find(fact), std::string::npos) << fact;
    }
}

} // namespace
