// The load dialog: a name asked for until the file exists, the whole file checked in the
// format its first line or its name gives, a box of the pattern's size moved over the field,
// and the pattern's cells added there. Its placing serves the patterns handed in from the
// desktop as well.

#include <filesystem>
#include <optional>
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
#include "platform/pc/console.h"
#include "platform/pc/desktop.h"
#include "platform/pc/files.h"

namespace {

// The description and the prompt stand over grid rows 0 to 11; once the box comes this near
// them, they go for good, so that they hide nothing of the pattern's place.
constexpr int PromptClearRow = 15;

// The typed name and the file it leads to, asked for until one can be read; nothing when the
// user left with Esc. A name that leads to nothing is "Can't find", one that leads to an entry
// that cannot be read says why.
struct AskedFile {
    std::string name;
    std::string path;
};

std::optional<AskedFile> AskReadableFile() {
    std::string problem;
    for (;;) {
        RestoreScreen();
        if (!problem.empty()) {
            PutLine(problem);
        }
        PutLine("       -- Read a Life File --       ");
        PutLine("Give the DOS name for the saved file");
        PutLine("that you wish to restore:     ");
        std::optional<std::string> name = AskLifName();
        if (!name) {
            return std::nullopt;
        }
        ReadTarget target = FindReadTarget(*name);
        if (!target.path.empty()) {
            return AskedFile{*name, target.path};
        }
        problem = target.reason == NotFoundReason ? "Can't find " + *name
                                                  : "Can't read " + *name + ": " + target.reason;
    }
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
        return ParsePatternFile(handed.path, handed.text, pattern);
    }
    if (handed.text.size() > MaxTextFileBytes) {
        return "text too large";
    }
    std::string reason =
        ParsePatternFile(PastedTextName(handed.text), SkipBlankLines(handed.text), pattern);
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
    std::optional<AskedFile> asked = AskReadableFile();
    if (!asked) {
        return;
    }
    // The whole file is read and checked before the box appears, so that a malformed file
    // places no cell at all.
    std::string content;
    LifPattern pattern;
    std::string reason = ReadTextFile(asked->path, content);
    if (reason.empty()) {
        reason = ParsePatternFile(asked->name, content, pattern);
    }
    PlacePattern(asked->name, pattern, reason);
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
