// The two About pages, shown in the start-up text mode through the console.

#include "ui/about.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "display/text.h"
#include "display/video.h"
#include "engine/grid.h"
#include "platform/pc/console.h"
#include "ui/program.h"

// clang-format off
constexpr std::array<std::string_view, AboutPage1Lines> AboutPage1 = {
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

// The array length comes from the header, so one entry too many fails to compile, while one too
// few leaves an empty view at the end, which shows as a blank row.
constexpr std::array<std::string_view, AboutPage2Lines> AboutPage2 = {
    "",
    "                         -- About life --",
    "",
    " Life was invented by the mathematician John Horton Conway.  It first",
    " reached the public in Martin Gardner's \"Mathematical Games\" column",
    " in Scientific American, October 1970, and people have been searching",
    " it for new patterns ever since.",
    "",
    " To learn more, read Gardner's column, or the chapter \"What is Life?\"",
    " in \"Winning Ways for your Mathematical Plays\" by Elwyn Berlekamp,",
    " John Conway and Richard Guy, which explores the game's patterns in",
    " depth.  We hope that you enjoy watching your colonies grow.  Good",
    " luck, and have fun!",
    "",
    " Our thanks go to John Horton Conway, who invented the game of Life.",
    " VIVARIX was written by the VIVARIX developers.",
    "",
    "                                        The VIVARIX developers",
    "",
    "",
    "                  Press <SPACE> for the main menu.",
};
// clang-format on

namespace {

constexpr std::uint16_t GraphicsMode = 4;

// N is deduced from the argument, so the same check takes pages of different lengths, here 23 and
// 21 lines.
template <std::size_t N> constexpr bool AllFit(const std::array<std::string_view, N>& page) {
    for (const std::string_view line : page) {
        // A line of exactly 71 characters passes: it fills the row and leaves no blanks.
        if (line.size() > AboutLineLength) {
            return false;
        }
    }
    return true;
}
// ShowPage copies each text without a length check of its own, so this check at compile time is
// what keeps the copy inside its buffer. The number in the message is typed by hand and has to
// follow AboutLineLength.
static_assert(AllFit(AboutPage1) && AllFit(AboutPage2),
              "an About line is longer than 71 characters");

// Writes the page from the top of a cleared screen, each entry padded to the full width, and
// returns only after WaitKey does.
template <std::size_t N> void ShowPage(const std::array<std::string_view, N>& page) {
    ClearTextScreen();
    SetTextCursor(1, 1);
    for (const std::string_view text : page) {
        std::array<char, AboutLineLength> line;
        // The blanks go in before the text, since the array starts uninitialized and the copy
        // overwrites only the front. " diagonal." has 10 characters, so 61 blanks follow it; an
        // empty entry becomes 71 blanks.
        line.fill(' ');
        text.copy(line.data(), text.size());
        // The copy adds no terminating null, so the length is passed explicitly.
        WriteConsoleLine(std::string_view(line.data(), line.size()));
    }
    WaitKey();
}

} // namespace

// Both pages need text mode, so the switch back to graphics waits until the second page is
// dismissed.
void ShowAbout() {
    SetVideoMode(InitialMode);
    ShowPage(AboutPage1);
    ShowPage(AboutPage2);
    SetVideoMode(GraphicsMode);
    // This comes after the mode change, so that the picture is drawn in graphics mode and not over
    // the text page.
    RestoreScreen();
}
