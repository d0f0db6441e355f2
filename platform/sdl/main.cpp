// The program in a window.

#define SDL_MAIN_HANDLED
#include <cstdio>
#include <string_view>

#include "platform/frontend.h"
#include "platform/sdl/window.h"
#include "ui/program.h"

namespace {

constexpr int UsageError = 2;

constexpr const char* Usage =
    "usage: vivarix [--help | --version]\n"
    "\n"
    "Plays Conway's Game of Life on an emulated CGA screen in a window; the program itself\n"
    "takes no options. Keys: any key on the title page, then the menus' letters; F1 opens\n"
    "the main menu while the field runs. Alt+Enter: full screen; Ctrl+F12, Ctrl+F11: run\n"
    "faster, slower. Without a display, vivarix-headless runs the program under a key\n"
    "script. See man vivarix.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string_view option = argv[1];
        if (argc == 2 && (option == "--help" || option == "-h")) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (argc == 2 && option == "--version") {
            std::puts("vivarix " VIVARIX_VERSION);
            return 0;
        }
        if (argc == 2) {
            std::fprintf(stderr, "vivarix: %s: unknown option\n\n%s", argv[1], Usage);
        } else {
            std::fprintf(stderr, "vivarix: one option at most\n\n%s", Usage);
        }
        return UsageError;
    }
    SdlWindow window;
    if (!window.Open()) {
        return 1;
    }
    InstallFrontEnd(&window);
    const int exit_code = RunProgram(VivarixMain);
    InstallFrontEnd(nullptr);
    return exit_code;
}
