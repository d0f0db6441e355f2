// The program in a window.

#define SDL_MAIN_HANDLED
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "patterns/pattern_dialogs.h"
#include "platform/pc/desktop.h"
#include "platform/pc/frontend.h"
#include "platform/sdl/window.h"
#include "ui/program.h"

namespace {

// Exit status for a bad argument or a refused pattern; a window that cannot open gives 1 instead.
constexpr int UsageError = 2;

constexpr const char* Usage =
    "usage: vivarix [FILE]\n"
    "       vivarix --help | --version\n"
    "\n"
    "Plays Conway's Game of Life on an emulated CGA screen in a window, on the field of the\n"
    "pattern FILE if one is given (.LIF, RLE, plaintext, Life 1.05 or 1.06). Keys: any key on\n"
    "the title page, then the menus' letters; F1 opens the main menu while the field runs.\n"
    "Alt+Enter: full screen; Ctrl+F12, Ctrl+F11: run faster, slower; Ctrl+F5: a screenshot,\n"
    "Ctrl+Alt+F5 or Ctrl+Shift+F5: start or stop a GIF recording, both into the pictures\n"
    "folder; Ctrl+V, a dropped file: place a pattern; Ctrl+C: the field to the clipboard as\n"
    "RLE; Ctrl+Z: undo a change of the field, Ctrl+Shift+Z or Ctrl+Y: redo it, Ctrl+R: reset\n"
    "the field to the pattern its runs started from (the title shows the generation and the\n"
    "live cells). Without a display, vivarix-headless runs the program under a key script.\n"
    "See man vivarix.\n";

} // namespace

int main(int argc, char** argv) {
    // argc counts the program's name too, so 2 means one argument; with none, `start` keeps an
    // empty path.
    if (argc > 2) {
        std::fprintf(stderr, "vivarix: one argument at most\n\n%s", Usage);
        return UsageError;
    }
    // A pattern FILE is read and checked before any window opens.
    HandedPattern start;
    if (argc == 2) {
        const std::string_view argument = argv[1];
        if (argument == "--help" || argument == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        // The version is joined to the text at compile time, so VIVARIX_VERSION has to be a string
        // literal.
        if (argument == "--version") {
            std::puts("vivarix " VIVARIX_VERSION);
            return 0;
        }
        // Tested after the known options; a pattern whose name begins with a dash can still be
        // given as ./-gun.rle.
        if (argument.starts_with('-')) {
            std::fprintf(stderr, "vivarix: %s: unknown option\n\n%s", argv[1], Usage);
            return UsageError;
        }
        start = PatternFromFile(argv[1]);
        // An empty reason means the pattern is accepted.
        const std::string reason = HandedPatternProblem(start);
        if (!reason.empty()) {
            std::fprintf(stderr, "vivarix: %s: %s\n", argv[1], reason.c_str());
            return UsageError;
        }
    }
    // Outlives the program run below; its destructor completes a recording still going on and
    // shuts SDL down.
    SdlWindow window;
    // Without FILE the name is empty and the title shows the pace alone. Open has already printed
    // why it failed, so only the status is left to return.
    if (!window.Open(std::filesystem::path(start.path).filename().string())) {
        return 1;
    }
    InstallFrontEnd(&window);
    // The start pattern is set inside the run, before VivarixMain begins.
    const int exit_code = RunProgram([&] {
        if (!start.path.empty()) {
            SetStartPattern(start);
        }
        VivarixMain();
    });
    // Detached while the window still exists, since it is destroyed only when main returns; no
    // pointer to a dead window stays installed.
    InstallFrontEnd(nullptr);
    return exit_code;
}
