// The benchmark: 1000 generations of one variant from a fixed pattern, timed, and the page
// of results printed over the final field.

#include <algorithm>
#include <string>

#include "display/text.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "platform/pc/console.h"
#include "ui/field_history.h"
#include "ui/format_real.h"
#include "ui/program.h"

namespace {

constexpr int Passes = 200;
constexpr int GenerationsPerPass = 5;
constexpr double GenerationsTimed = Passes * GenerationsPerPass;
// The whole 160 x 100 field counts, although the steps rewrite only the inner rows.
constexpr double CellGenerations = GenerationsTimed * GridColumns * GridRows;
constexpr int BeepFreqHz = 220;
constexpr int BeepDelayMs = 100;

void Beep() {
    ToneOn(BeepFreqHz);
    Delay(BeepDelayMs);
    ToneOff();
}

// A figure divided by the elapsed time; a run too short for the clock to see has no rate,
// and a dash stands in the figure's place.
std::string FormatRate(double figure, double elapsed, int width, int decimals) {
    if (elapsed > 0) {
        return FormatReal(figure / elapsed, width, decimals);
    }
    return std::string(static_cast<std::size_t>(std::max(width - 1, 0)), ' ') + "-";
}

} // namespace

// The PC's 55 ms timer tick is far too coarse for today's machines, which run the 1000
// generations within one tick; the platform's high-resolution clock stands in for it.
double ReadTicks() {
    return ReadClockSeconds();
}

void StampSpeedTestField() {
    ClearGrid();
    StampArch(10, 60);
    StampArch(10, 80);
    StampArch(150, 10);
    StampArch(150, 30);
    StampRPentomino(70, 40);
}

void SpeedTest(StepVariant variant) {
    StampSpeedTestField();
    Beep();
    const double start = ReadTicks();
    for (int pass = 0; pass < Passes; ++pass) {
        for (int generation = 0; generation < GenerationsPerPass; ++generation) {
            RunGeneration(variant);
        }
    }
    const double elapsed = ReadTicks() - start;
    Beep();
    // The test's pattern, which SavedScreen holds, is a field made by hand, and the one the
    // menus go back to: the title says so over the results.
    TakeFieldAsItStands();

    SetTextCursor(1, 1);
    PutLine("        --Test Results--");
    PutLine(" ");
    PutLine("      Cells per second = " + FormatRate(CellGenerations, elapsed, 7, 0));
    PutLine("          Elapsed time = " + FormatReal(elapsed, 6, 3));
    PutLine("Generations per second = " + FormatRate(GenerationsTimed, elapsed, 6, 3));
    // Microseconds per cell generation: elapsed x 10^6 / 16,000,000, exact as a division by 16.
    PutLine("     1 cell generation = " + FormatReal(elapsed / 16, 5, 3) + "uS");
    PutLine(" ");
    PutLine(BufferedMode ? "  Currently in Ega/Vga display mode. "
                         : "  Currently in Cga display mode.");
    PutLine(" ");
    PutHighlighted("       <F1> for the main menu.         ");
    WaitKey();
}
