#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "display/video.h"
#include "engine/grid.h"
#include "frontends/headless/headless.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/menu_script.h"
#include "ui/about.h"
#include "ui/program.h"

namespace {

constexpr int TextColumns = 80;
constexpr int TextRows = 25;

// The layout of a page, lines numbered from 1: which are blank and which are paragraph text
// (one blank, then a word); the others are the title, the signature and the prompt, tested on
// their own.
struct PageLayout {
    std::vector<std::size_t> blank;
    std::vector<std::size_t> text;
};

const PageLayout Page1Layout = {{1, 3, 10, 15, 21, 22},
                                {4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19, 20}};
const PageLayout Page2Layout = {{1, 3, 8, 14, 17, 19, 20}, {4, 5, 6, 7, 9, 10, 11, 12, 13, 15, 16}};

std::string Padded(std::string_view text) {
    return std::string(text) + std::string(AboutLineLength - text.size(), ' ');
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
    // Runs the pages in the main menu's state when it calls them: a field saved, colours of
    // the user's own.
    HeadlessResult Run(const std::string& keys) {
        HeadlessOptions options;
        options.keys = keys;
        options.keep_trace = true;
        options.on_check = [this](std::string_view) { screens_.push_back(TextScreen()); };
        return RunHeadless(options, [this] {
            InitialMode = GetVideoMode();
            BackgroundColor = 9;
            PaletteId = 0;
            menu_test::PrepareMenuField();
            saved_field_ = menu_test::CopyOf(SavedScreen);
            while (!KeyPressed()) {
            }
            ShowAbout();
            next_key_ = ReadKey();
        });
    }

    std::vector<std::vector<std::string>> screens_; // the text screen at each check
    menu_test::Field saved_field_{};
    std::uint8_t next_key_ = 0;
};

// The layout rules of both pages, on the program's own text.
TEST(AboutPages, FollowTheLayout) {
    const std::string title = std::string(25, ' ') + "-- About life --";
    EXPECT_EQ(AboutPage1[1], title);
    EXPECT_EQ(AboutPage2[1], title);
    EXPECT_EQ(AboutPage1[22], std::string(21, ' ') + "Press <SPACE> for more . . .");
    EXPECT_EQ(AboutPage2[20], std::string(18, ' ') + "Press <SPACE> for the main menu.");
    EXPECT_EQ(AboutPage1[7].size(), AboutLineLength); // the one line that fills the width
    const std::string_view signature = AboutPage2[17];
    EXPECT_EQ(signature.find_first_not_of(' '), 40u); // then a name
    const auto check = [](const auto& page, const PageLayout& layout, const char* name) {
        for (const std::size_t line : layout.blank) {
            EXPECT_EQ(page[line - 1].find_first_not_of(' '), std::string_view::npos)
                << name << ", line " << line;
        }
        for (const std::size_t line : layout.text) {
            ASSERT_GE(page[line - 1].size(), 2u) << name << ", line " << line;
            EXPECT_EQ(page[line - 1][0], ' ') << name << ", line " << line;
            EXPECT_NE(page[line - 1][1], ' ') << name << ", line " << line;
        }
    };
    check(AboutPage1, Page1Layout, "page 1");
    check(AboutPage2, Page2Layout, "page 2");
}

// Both pages go through the console in the start-up mode, every line 71 characters; then
// mode 4 again with the colours the user chose.
TEST_F(About, PagesInTheStartUpModeThenModeFourAgain) {
    const HeadlessResult result = Run("c{check}a{wait 5}{check}b{wait 100}z");
    ASSERT_EQ(result.exit_status, 0);

    std::vector<std::string> expected = {"int 10h AX=0F00",         "int 10h AX=0004",
                                         "int 10h AX=0B00 BX=0100", "int 10h AX=0B00 BX=0009",
                                         "int 10h AX=0003",         "int 10h AX=0B00 BX=0100",
                                         "int 10h AX=0B00 BX=0009"};
    for (const std::string_view line : AboutPage1) {
        expected.push_back("write \"" + Padded(line) + "\"");
    }
    for (const std::string_view line : AboutPage2) {
        expected.push_back("write \"" + Padded(line) + "\"");
    }
    for (const char* call :
         {"int 10h AX=0004", "int 10h AX=0B00 BX=0100", "int 10h AX=0B00 BX=0009"}) {
        expected.push_back(call);
    }
    EXPECT_EQ(Events(result.trace), expected);

    // Each page stands complete on a cleared screen, from the top, while its key is awaited.
    ASSERT_EQ(screens_.size(), 2u);
    for (int r = 0; r < TextRows; ++r) {
        const std::size_t line = static_cast<std::size_t>(r);
        const std::string row1 = line < AboutPage1.size() ? Padded(AboutPage1[line]) : "";
        const std::string row2 = line < AboutPage2.size() ? Padded(AboutPage2[line]) : "";
        EXPECT_EQ(screens_[0][line], row1 + std::string(80 - row1.size(), ' '))
            << "page 1, row " << r + 1;
        EXPECT_EQ(screens_[1][line], row2 + std::string(80 - row2.size(), ' '))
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
    EXPECT_TRUE(menu_test::EvenBank() == saved_field_);
    EXPECT_TRUE(menu_test::CopyOf(WorkGrid) == saved_field_);
    for (std::size_t b = OddBankOffset; b < UsedBufferBytes; ++b) {
        ASSERT_EQ(ScreenBuffer[b], 0) << "odd bank byte " << b;
    }
    EXPECT_EQ(next_key_, 'z');
}

// Extended keys turn the pages like any other key and leave no scan code for the main menu.
TEST_F(About, ExtendedKeysLeaveNothingBehind) {
    const HeadlessResult result = Run("{F1}{F1}{wait 5}{Up}{wait 100}z");
    ASSERT_EQ(result.exit_status, 0);
    EXPECT_EQ(next_key_, 'z');
    EXPECT_EQ(CurrentVideoState().mode, 4);
}

// The history paragraph names the inventor and the first publication.
TEST_F(About, PageTwoStatesTheGamesOrigin) {
    const HeadlessResult result = Run("xa{wait 5}b{wait 100}z");
    ASSERT_EQ(result.exit_status, 0);
    std::string page2;
    const std::vector<std::string> events = Events(result.trace);
    for (std::size_t i = 7 + AboutPage1.size(); i < 7 + AboutPage1.size() + 7; ++i) {
        page2 += events[i];
    }
    for (const char* fact : {"John Horton Conway", "Martin Gardner", "Mathematical Games",
                             "Scientific American", "October 1970"}) {
        EXPECT_NE(page2.find(fact), std::string::npos) << fact;
    }
}

} // namespace
