// The Speed menu: choose the step variant, or benchmark one. Acts on one key, then returns.

#include <cstdint>

#include "display/text.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "platform/pc/console.h"
#include "ui/program.h"

namespace {

void ShowEgaVgaPage() {
    SetTextCursor(1, 1);
    PutLine("      -- Now in Ega/Vga mode-- ");
    PutLine("This mode is optimized to work with");
    PutLine("display adapters that use tons of");
    PutLine("wait states, like the Vga or Ega.");
    PutHighlighted("    <F1> for the main menu.");
    WaitKey();
}

void ShowCgaPage() {
    PutLine("       -- Now in CGA mode-- ");
    PutLine("This mode is optimized to work with");
    PutLine("display adapters that do not add many");
    PutLine("wait states, like the CGA card.");
    PutHighlighted("     <F1> for the main menu.");
    WaitKey();
}

} // namespace

void SpeedMenu() {
    RestoreScreen();
    PutLine("          -- Speed Menu --");
    PutHighlighted("Test the speed   Ega/Vga card mode ");
    PutHighlighted("<F1> main menu   Cga card mode  ");
    PutLine(" ");
    PutLine(BufferedMode ? " Currently in Ega/Vga display mode. "
                         : "   Currently in Cga display mode.");
    DiscardWaitingKeys();

    // An extended key reads as 0 and falls through to nothing; its scan code is discarded
    // below, so it never reaches the main menu.
    switch (ReadKey()) {
    case 'E':
    case 'e':
    case 'V':
    case 'v':
        BufferedMode = true;
        RestoreScreen();
        ShowEgaVgaPage();
        break;
    case 'C':
    case 'c':
        BufferedMode = false;
        RestoreScreen();
        ShowCgaPage();
        break;
    case 'P':
    case 'p':
        SpeedTest(StepVariant::WordAtATime);
        break;
    case 'T':
    case 't':
        SpeedTest(SelectedVariant());
        break;
    default:
        break;
    }

    DiscardWaitingKeys();
    RestoreScreen();
}
