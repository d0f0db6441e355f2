// The load dialog: a name asked for until the file exists, the whole file checked in the
// format its first line or its name gives, a box of the pattern's size moved over the field,
// and the pattern's cells added there. Its placing serves the patterns handed in from the
// desktop as well.

#include <filesystem>
#include <string>
#include <string_view>

#include "display/overlay.h"
#include "display/text.h"
#include "engine/grid.h"
#include "patterns/file_dialog.h"
#include "patterns/formats/lif_format.h"
#include "patterns/formats/pasted_text.h"
#include "patterns/formats/pattern_formats.h"
#include "patterns/pattern_dialogs.h"
#include "platform/console.h"
#include "platform/desktop.h"
#include "platform/files.h"

namespace {

// The description and the prompt stand over grid rows 0 to 11; once the box comes this near
// them, they go for good, so that they hide nothing of the pattern's place.
constexpr int PromptClearRow = 15;

// The box, and so every cell of the pattern, lies within the part of the grid that the box
// drawing reaches.
bool BoxFits(int x0, int y0, const LifPattern& pattern) {
    return x0 >= 1 && x0 + pattern.width < GridColumns && y0 >= 1 && y0 + pattern.height < GridRows;
}

std::string AskExistingName() {
    std::string name;
    bool not_found = false;
    do {
        RestoreScreen();
        if (not_found) {
            PutLine("Can't find " + name);
        }
        PutLine("       -- Read a Life File --       ");
        PutLine("Give the DOS name for the saved file");
        PutLine("that you wish to restore:     ");
        name = AskLifName();
        not_found = !FileExists(name);
    } while (not_found);
    return name;
}

// The box's first place: the middle of the field.
int StartColumn(const LifPattern& pattern) {
    return GridColumns / 2 - pattern.width / 2;
}

int StartRow(const LifPattern& pattern) {
    return GridRows / 2 - pattern.height / 2;
}

// The text read in the format that `name` gives it, and refused when its box does not fit the
// field at its first place. Empty, or the reason.
std::string ReadPatternText(std::string_view name, std::string_view content, LifPattern& pattern) {
    std::string reason = ParsePatternFile(name, content, pattern);
    if (reason.empty() && !BoxFits(StartColumn(pattern), StartRow(pattern), pattern)) {
        reason = TooLargeReason;
    }
    return reason;
}

// Pasted text that shows no live cell is taken for something else that was on the clipboard
// (a word, an address), not for an empty pattern.
constexpr std::string_view NoCellsReason = "no live cell in the text";

// A dropped or named file by its name, pasted text by the format its content shows.
std::string ReadHandedPattern(const HandedPattern& handed, LifPattern& pattern) {
    if (!handed.reason.empty()) {
        return handed.reason;
    }
    if (!handed.path.empty()) {
        return ReadPatternText(handed.path, handed.text, pattern);
    }
    if (handed.text.size() > MaxTextFileBytes) {
        return "text too large";
    }
    std::string reason =
        ReadPatternText(PastedTextName(handed.text), SkipBlankLines(handed.text), pattern);
    if (reason.empty() && pattern.live.none()) {
        reason = NoCellsReason;
    }
    return reason;
}

void AddCells(const LifPattern& pattern, int x0, int y0) {
    for (int dy = 0; dy <= pattern.height; ++dy) {
        for (int dx = 0; dx <= pattern.width; ++dx) {
            if (IsLive(pattern, dx, dy)) {
                OrCellBits(static_cast<std::uint8_t>(x0 + dx), static_cast<std::uint8_t>(y0 + dy),
                           LiveBit);
            }
        }
    }
}

// What the dialog does once it has read a pattern, or the reason it could not: the reason
// shown with the name, or the description, the box moved by the arrow keys and the cells
// added where it stands.
void PlacePattern(std::string_view name, const LifPattern& pattern, std::string_view reason) {
    if (!reason.empty()) {
        ShowFileProblem("Can't read ", name, reason);
        return;
    }
    int x0 = StartColumn(pattern);
    int y0 = StartRow(pattern);

    RestoreScreen();
    SetTextCursor(1, 1);
    PutLine("[" + pattern.description + "]");
    PutLine("Move the box to the area you want to   ");
    PutHighlighted("restore from disk, then press <SPACE>. ");
    MarkBox(DrawBox, x0, y0, x0 + pattern.width, y0 + pattern.height);
    while (std::uint8_t arrow = ReadArrowKey()) {
        int x = x0;
        int y = y0;
        MoveByArrow(arrow, x, y);
        if (!BoxFits(x, y, pattern)) {
            continue; // a move that would take the box out of the grid does nothing
        }
        MarkBox(EraseBox, x0, y0, x0 + pattern.width, y0 + pattern.height);
        x0 = x;
        y0 = y;
        if (y0 < PromptClearRow) {
            RestoreScreen();
        }
        MarkBox(DrawBox, x0, y0, x0 + pattern.width, y0 + pattern.height);
    }
    MarkBox(EraseBox, x0, y0, x0 + pattern.width, y0 + pattern.height);
    AddCells(pattern, x0, y0);
}

} // namespace

bool FileExists(std::string_view name) {
    return !ResolveReadName(name).empty();
}

void ReadLifeFile() {
    std::string name = AskExistingName();
    // The whole file is read and checked before the box appears, so that a malformed file
    // places no cell at all.
    std::string content;
    LifPattern pattern;
    std::string reason = ReadTextFile(ResolveReadName(name), content);
    if (reason.empty()) {
        reason = ReadPatternText(name, content, pattern);
    }
    PlacePattern(name, pattern, reason);
}

std::string HandedPatternProblem(const HandedPattern& handed) {
    LifPattern pattern;
    return ReadHandedPattern(handed, pattern);
}

bool StampStartPattern() {
    HandedPattern handed;
    LifPattern pattern;
    if (!TakeStartPattern(handed) || !ReadHandedPattern(handed, pattern).empty()) {
        return false;
    }
    AddCells(pattern, StartColumn(pattern), StartRow(pattern));
    return true;
}

void PlaceHandedPattern() {
    HandedPattern handed = TakeHandedPattern();
    LifPattern pattern;
    std::string reason = ReadHandedPattern(handed, pattern);
    // The folders of a host path would fill the line: the file's own name says enough.
    PlacePattern(handed.path.empty() ? std::string("the pasted text")
                                     : std::filesystem::path(handed.path).filename().string(),
                 pattern, reason);
}
