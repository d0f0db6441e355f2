// The program in a window.

#define SDL_MAIN_HANDLED
#include "platform/frontend.h"
#include "platform/sdl/window.h"
#include "ui/program.h"

int main() {
    SdlWindow window;
    if (!window.Open()) {
        return 1;
    }
    InstallFrontEnd(&window);
    const int exit_code = RunProgram(VivarixMain);
    InstallFrontEnd(nullptr);
    return exit_code;
}
