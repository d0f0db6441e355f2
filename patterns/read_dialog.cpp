// The load dialog: a name asked for until the file exists, the whole file checked in the
// format its first line or its name gives, a box of the pattern's size moved over the field,
// and the pattern's cells added there.

#include <optional>
#include <string>

#include "display/overlay.h"
#include "display/text.h"
#include "engine/grid.h"
#include "patterns/file_dialog.h"
#include "patterns/formats/lif_format.h"
#include "patterns/formats/pattern_formats.h"
#include "patterns/pattern_dialogs.h"
#include "platform/console.h"
#include "platform/files.h"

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

} // namespace

bool FileExists(std::string_view name) {
    return !ResolveReadName(name).empty();
}

void ReadLifeFile() {
    std::optional<AskedFile> asked = AskReadableFile();
    if (!asked) {
        return;
    }
    const std::string& name = asked->name;

    // The whole file is read and checked before the box appears, so that a malformed file
    // places no cell at all.
    std::string content;
    LifPattern pattern;
    std::string reason = ReadTextFile(asked->path, content);
    if (reason.empty()) {
        reason = ParsePatternFile(name, content, pattern);
    }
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

    for (int dy = 0; dy <= pattern.height; ++dy) {
        for (int dx = 0; dx <= pattern.width; ++dx) {
            if (IsLive(pattern, dx, dy)) {
                OrCellBits(static_cast<std::uint8_t>(x0 + dx), static_cast<std::uint8_t>(y0 + dy),
                           LiveBit);
            }
        }
    }
}
