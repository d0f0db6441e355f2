// The program in a window.

#define SDL_MAIN_HANDLED
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/window/window.h"
#include "patterns/pattern_dialogs.h"
#include "platform/desktop/desktop.h"
#include "platform/dos_text/visible_text.h"
#include "platform/pc/frontend.h"
#include "platform/whole_file/whole_file.h"
#include "ui/program.h"

namespace {

constexpr int UsageError = 2;

constexpr const char* Usage =
    "usage: vivarix [[--] FILE]\n"
    "       vivarix -h | --help | --version\n"
    "\n"
    "Plays Conway's Game of Life on an emulated CGA screen in a window, on the field of the\n"
    "pattern FILE if one is given (RLE, plaintext, Life 1.05 or 1.06, or .LIF, told by its\n"
    "content; after -- a FILE may start with -). Keys: any key on the title page, then the\n"
    "menus' letters; F1 opens the main menu while the field runs. Alt+Enter: full screen;\n"
    "Ctrl+F12, Ctrl+F11: run faster, slower; Ctrl+F5: a screenshot, Ctrl+Alt+F5 or\n"
    "Ctrl+Shift+F5: start or stop a GIF recording, both into the pictures folder; Ctrl+V, a\n"
    "dropped file: place a pattern (Esc takes it back); Ctrl+C: the field to the clipboard\n"
    "as RLE; Ctrl+Z: undo a change of the field, Ctrl+Shift+Z or Ctrl+Y: redo it, Ctrl+R:\n"
    "reset the field to the pattern its runs started from (the title shows the generation\n"
    "and the live cells). Without a display, vivarix-headless runs the program under a key\n"
    "script.\n"
    "See man vivarix.\n";

} // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    // After "--" the argument is a FILE whatever it starts with.
    const bool options_ended = argc > 1 && std::string_view(argv[1]) == "--";
    // A lone "--" leaves argc - first at 0, so the program starts without a pattern; "-- -x"
    // leaves 1, with -x as the FILE.
    const int first = options_ended ? 2 : 1;
    // Comes before the options are looked at, so "--help FILE" is a usage error too.
    if (argc - first > 1) {
        std::fprintf(stderr, "vivarix: one argument at most\n\n%s", Usage);
        return UsageError;
    }
    // A pattern FILE is read and checked before any window opens.
    std::optional<HandedPattern> start;
    if (argc - first == 1) {
        const std::string_view argument = argv[first];
        if (!options_ended && (argument == "--help" || argument == "-h")) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (!options_ended && argument == "--version") {
            std::puts("vivarix " VIVARIX_VERSION);
            return 0;
        }
        // A lone "-" is refused here as well; a file of that name needs "--" before it.
        if (!options_ended && argument.starts_with('-')) {
            std::fprintf(stderr, "vivarix: %s: unknown option\n\n%s", VisibleText(argument).c_str(),
                         Usage);
            return UsageError;
        }
        // Made before the read, which fills it in place. A failed read exits below, so past this
        // block a set `start` means a pattern that was read.
        start.emplace();
        const std::string reason = ReadStartPattern(argv[first], *start);
        if (!reason.empty()) {
            std::fprintf(stderr, "vivarix: %s: %s\n", VisibleText(argument).c_str(),
                         reason.c_str());
            return UsageError;
        }
    }
    // Declared outside the block because the window is destroyed at the block's closing brace,
    // before the signal below is raised, and the code is still needed after that.
    int exit_code = 0;
    {
        SdlWindow window;
        // The window gets the pattern's bare file name, or an empty string without one. A failed
        // open exits with 1, apart from the 2 of a bad command line.
        if (!window.Open(start ? std::filesystem::path(start->path).filename().string() : "")) {
            return 1;
        }
        // The front end is a pointer to a local: it is installed before the program runs and taken
        // out before the window is destroyed, or it would dangle.
        InstallFrontEnd(&window);
        exit_code = RunVivarix(start);
        InstallFrontEnd(nullptr);
    }
    // Ended by a hang-up or a termination, with the window closed as the user would close it:
    // the parent learns what ended the program.
    if (const int signal = SdlWindow::EndingSignal(); signal != 0) {
        // The default action has to be back first, or raise would go to whatever handler is
        // installed instead of ending the process.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return exit_code;
}
