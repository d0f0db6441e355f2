#include "patterns/file_dialog.h"

#include "display/overlay.h"
#include "display/text.h"
#include "engine/grid.h"
#include "patterns/formats/lif_format.h"
#include "platform/pc/console.h"

std::optional<std::string> AskLifName() {
    PutText("[_       .LIF]\r");
    PutText("[");
    std::optional<std::string> typed = ReadTypedLine(static_cast<int>(DosNameLength));
    if (!typed) {
        return std::nullopt;
    }
    return CompleteLifName(*typed);
}

std::uint8_t ReadArrowKey() {
    for (;;) {
        if (ReadKey() != 0) {
            return 0;
        }
        if (KeyPressed()) {
            std::uint8_t scan = ReadKey();
            if (scan == ScanCode::Right || scan == ScanCode::Left || scan == ScanCode::Up ||
                scan == ScanCode::Down) {
                return scan;
            }
        }
    }
}

void MoveByArrow(std::uint8_t arrow, int& x, int& y) {
    switch (arrow) {
    case ScanCode::Right:
        x = NextColumn(x);
        break;
    case ScanCode::Left:
        x = PrevColumn(x);
        break;
    case ScanCode::Up:
        y = PrevRow(y);
        break;
    case ScanCode::Down:
        y = NextRow(y);
        break;
    }
}

void MarkBox(BoxMark mark, int x1, int y1, int x2, int y2) {
    mark(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
         static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2));
}

void ShowFileProblem(std::string_view what, std::string_view name, std::string_view reason) {
    RestoreScreen();
    PutLine(std::string(what) + std::string(name) + ":");
    PutLine(reason);
    PutLine("Press any key to go back.");
    WaitKey();
}
