// The main menu: single step, the submenus, resume and quit.

#include <cstdint>

#include "display/text.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "platform/console.h"
#include "ui/program.h"

namespace {

// Acts on one key; true when the menu closes.
bool ActOnKey(std::uint8_t key) {
    switch (key) {
    case 0:
        // Any extended key resumes; its scan code must not reach the run loop as a new key.
        ReadKey();
        return true;
    case 'Q':
    case 'q':
        // Saved with the menu text on it: the closing generations evolve the text as cells.
        SaveScreen();
        QuitRequested = true;
        return true;
    case 'E':
    case 'e':
        EditMenu();
        return false;
    case 'A':
    case 'a':
        ShowAbout();
        return false;
    case 'R':
    case 'r':
        return true;
    case KeyCode::Space:
        RestoreScreen();
        StepAndSave();
        return false;
    case 'C':
    case 'c':
        ColorMenu();
        return false;
    case 'S':
    case 's':
        SpeedMenu();
        return false;
    default:
        return false;
    }
}

} // namespace

void StepAndSave() {
    if (BufferedMode) {
        StepBuffered();
    } else {
        StepDirect();
    }
    SaveScreen();
}

void MainMenu() {
    DiscardWaitingKeys();
    SaveScreen();
    bool leave = false;
    while (!leave) {
        PutLine("            -- Main Menu --           ");
        PutHighlighted("   Edit image   Colors        Speed   ");
        PutHighlighted("   Run life     About life    Quit    ");
        leave = ActOnKey(ReadKey());
        RestoreScreen();
    }
}
