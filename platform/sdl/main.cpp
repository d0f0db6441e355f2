// The program in a window.

#define SDL_MAIN_HANDLED
#include <cstdio>
#include <filesystem>
#include <string>

#include "patterns/pattern_dialogs.h"
#include "platform/desktop.h"
#include "platform/frontend.h"
#include "platform/sdl/window.h"
#include "ui/program.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("usage: vivarix [FILE]\n", stderr);
        return 2;
    }
    // A pattern FILE is read and checked before any window opens.
    HandedPattern start;
    if (argc == 2) {
        start = PatternFromFile(argv[1]);
        const std::string reason = HandedPatternProblem(start);
        if (!reason.empty()) {
            std::fprintf(stderr, "vivarix: %s: %s\n", argv[1], reason.c_str());
            return 2;
        }
    }
    SdlWindow window;
    if (!window.Open(std::filesystem::path(start.path).filename().string())) {
        return 1;
    }
    InstallFrontEnd(&window);
    const int exit_code = RunProgram([&] {
        if (!start.path.empty()) {
            SetStartPattern(start);
        }
        VivarixMain();
    });
    InstallFrontEnd(nullptr);
    return exit_code;
}
