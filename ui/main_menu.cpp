// The main menu: single step, the submenus, resume and quit.

#include <cstdint>

#include "display/text.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "patterns/pattern_dialogs.h"
#include "platform/desktop/desktop.h"
#include "platform/pc/console.h"
#include "ui/field_history.h"
#include "ui/program.h"

namespace {

// What a command leaves the menu to do.
enum class Choice { StayOpen, Run, Quit };

Choice ActOnKey(std::uint8_t key) {
    switch (key) {
    case 0:
        // Any extended key resumes; its scan code must not reach the run loop as a new key.
        ReadKey();
        return Choice::Run;
    case 'Q':
    case 'q':
        // Saved with the menu text on it: the closing generations evolve the text as cells.
        SaveScreen();
        return Choice::Quit;
    case 'E':
    case 'e':
        EditMenu();
        return Choice::StayOpen;
    case 'A':
    case 'a':
        ShowAbout();
        return Choice::StayOpen;
    case 'R':
    case 'r':
        return Choice::Run;
    case KeyCode::Space:
        RestoreScreen();
        StepAndSave();
        return Choice::StayOpen;
    case 'C':
    case 'c':
        ColorMenu();
        return Choice::StayOpen;
    case 'S':
    case 's':
        SpeedMenu();
        return Choice::StayOpen;
    default:
        return Choice::StayOpen;
    }
}

} // namespace

void StepAndSave() {
    RunGeneration(SelectedVariant());
    ++FieldGeneration;
    SaveScreen();
}

MenuInput WaitForMenuInput(bool take_taps) {
    TakeFieldAsItStands();
    for (;;) {
        switch (WaitForInput(take_taps)) {
        case WaitingInput::Key:
            return MenuInput::Key;
        case WaitingInput::Pattern:
            return MenuInput::Pattern;
        case WaitingInput::Tap:
            return MenuInput::Tap;
        case WaitingInput::CopyRequest:
            TakeCopyRequest();
            PutFieldOnClipboard();
            break;
        case WaitingInput::FieldRequest:
            if (ActOnFieldRequest()) {
                return MenuInput::FieldBack;
            }
            break;
        }
    }
}

bool MainMenu() {
    DiscardWaitingKeys();
    SaveScreen();
    Choice choice = Choice::StayOpen;
    while (choice == Choice::StayOpen) {
        PutLine("            -- Main Menu --           ");
        PutHighlighted("   Edit image   Colors        Speed   ");
        PutHighlighted("   Run life     About life    Quit    ");
        switch (WaitForMenuInput()) {
        case MenuInput::Key:
            choice = ActOnKey(ReadKey());
            break;
        case MenuInput::Pattern:
            PlaceHandedPattern(); // then the menu again, over the field with the pattern
            break;
        case MenuInput::FieldBack:
        case MenuInput::Tap: // none: this menu takes no taps
            break;           // the restore shows it, and the menu is drawn over it again
        }
        RestoreScreen();
    }
    return choice == Choice::Quit;
}
