// The main sequence: title page, start-up, the run loop and shutdown.

#include <cstdint>
#include <string_view>

#include "display/video.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "patterns/pattern_dialogs.h"
#include "platform/desktop/desktop.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/frontend.h"
#include "ui/field_history.h"
#include "ui/program.h"
#include "ui/run_cycle.h"

namespace {

constexpr std::uint8_t PcjrModelByte = 0xFD;
constexpr std::uint16_t GraphicsMode = 4;
constexpr std::uint16_t PcjrBackground = 0;
constexpr std::uint16_t DefaultBackground = 15;
constexpr std::uint16_t DefaultPalette = 1;
constexpr int GenerationsPerKeyTest = 3;

// clang-format off
constexpr std::string_view TitleLines[] = {
    "",
    "                         VIVARIX version 1.0                       ",
    "",
    "        This program plays John Horton Conway's game of Life at   ",
    "        the rate of more than 300,000 cell-generations/second on   ",
    "        an IBM PS/2 model 50.  You will need a color monitor and a       ",
    "        CGA, EGA, VGA, or other adapter with video mode 4 to play. ",
    "        Send your questions, comments, and gratuities to:          ",
    "",
    "                         The VIVARIX project",
    "                         See the README file",
    "                         for how to reach us",
    "",
    "",
    "          To use the menu now, or while running, press <F1>. ",
    "",
    "",
    "",
};
// clang-format on

struct RunEnd {
    RunEnd() = default;
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;
    ~RunEnd() { EndRun(); }
};

} // namespace

void ShowTitle() {
    for (const std::string_view line : TitleLines) {
        WriteConsoleLine(line);
    }
}

void VivarixMain() {
    InitConsole();
    InitialMode = GetVideoMode();
    ShowTitle();
    BuildCarryTable();
    BuildSumTable();
    BuildRuleTable();
    BufferedMode = true;
    PaletteId = DefaultPalette;
    BackgroundColor = ReadModelByte() == PcjrModelByte ? PcjrBackground : DefaultBackground;

    // The key stays in the buffer: the main menu discards it, so it is never a command.
    while (!KeyPressed()) {
    }
    SetVideoMode(GraphicsMode);
    ClearGrid();
    // A pattern named on the command line takes the seeds' place.
    if (!StampStartPattern()) {
        StampArch(10, 85);
        StampRPentomino(80, 50);
    }
    ForgetFieldHistory();
    bool quit = MainMenu();

    // The running field keeps the variant chosen by the time the first menu closed; later
    // choices apply to single steps, the speed test and the closing generations only.
    const StepVariant variant = SelectedVariant();
    {
        // However the program ends, the arrays that a replay leaves behind come up to date.
        const RunEnd run_end;
        do {
            RunGroup(variant);
            FieldGeneration += GenerationsPerKeyTest;
            // A pattern handed in, or an undo, redo or reset, opens the main menu as a key does:
            // the menu takes it at once.
            if (KeyPressed() || PatternWaiting() || FieldRequestWaiting()) {
                EndRun();
                quit = MainMenu();
            } else if (TakeCopyRequest()) {
                EndRun();
                SaveScreen(); // between two groups the screen holds the field alone
                PutFieldOnClipboard();
            }
        } while (!quit);
    }

    RunClosingGenerations(ShowClosingGeneration);
    SetVideoMode(InitialMode);
    EndProgram(0);
}

int RunVivarix(const std::optional<HandedPattern>& start, const std::function<void()>& entry) {
    return RunProgram([&] {
        ResetDesktop();
        if (start) {
            SetStartPattern(*start);
        }
        entry();
    });
}
