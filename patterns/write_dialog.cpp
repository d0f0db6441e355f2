// The write dialog: a description, a name, the area's corner and its extent, then the file in
// the format the name's ending chooses.

#include <optional>
#include <string>
#include <string_view>

#include "display/overlay.h"
#include "display/text.h"
#include "engine/grid.h"
#include "patterns/file_dialog.h"
#include "patterns/formats/format_choice.h"
#include "patterns/formats/lif_format.h"
#include "patterns/pattern_dialogs.h"
#include "platform/pc/console.h"
#include "platform/whole_file/whole_file.h"

namespace {

// The prompt stands over grid rows 0 to 7; once the corner comes this near it, the prompt goes
// for the rest of the phase, so that it hides nothing of the area being marked.
constexpr int PromptClearRow = 15;

constexpr std::string_view FolderNameReason = "That names a folder: give a file name.";

void MarkCursor(void (*mark)(std::uint8_t, std::uint8_t), int x, int y) {
    mark(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
}

} // namespace

void WriteLifeFile() {
    RestoreScreen();
    PutLine("          -- Write a Life File. --");
    PutLine(" Give a brief description of the area");
    PutLine(" that you are going to save on disk: ");
    // Appended rather than "[" + std::string: GCC 12's -Wrestrict misreads that operator+ in
    // optimised sanitizer builds.
    PutText(std::string("[").append(37, ' ').append("]\r"));
    PutText("[");
    std::optional<std::string> description = ReadTypedLine(static_cast<int>(LifDescriptionLength));
    if (!description) {
        return;
    }
    Pattern pattern;
    pattern.description = *description;
    PutLine(" Give a DOS name for the save file.");
    // An empty line completes to ".LIF", a hidden file, and so does a folder's name ("X\" or
    // "X/"); "." and ".." name folders as they stand; a name cut to 12 characters may lose the
    // ending that chooses its format: the name field is shown again, on the next row, until a
    // name is typed that is written as it says, below the reason when a folder's name or a cut
    // one was typed.
    const std::string hidden = CompleteLifName("");
    std::optional<AskedName> asked;
    for (;;) {
        asked = AskLifName(" or .rle, .cells");
        if (!asked) {
            return;
        }
        std::string problem = CutNameProblem(asked->typed);
        // npos + 1: a name without a folder is a file's name from its start.
        const std::size_t file_start = asked->name.find_last_of("\\/") + 1;
        const std::string_view file = std::string_view(asked->name).substr(file_start);
        const bool folder =
            file == "." || file == ".." || (file_start != 0 && (file.empty() || file == hidden));
        if (problem.empty() && folder) {
            problem = FolderNameReason;
        }
        if (problem.empty() && file != hidden) {
            break;
        }
        if (!problem.empty()) {
            PutReason(problem);
        }
    }
    const std::string& name = asked->name;

    RestoreScreen();
    int x1 = 40;
    int y1 = 50;
    MarkCursor(DrawCursor, x1, y1);
    SetTextCursor(1, 1);
    PutLine("Move to upper left corner of the area ");
    PutHighlighted("to be saved to disk, then press <SPACE>.");
    while (std::uint8_t arrow = ReadArrowKey()) {
        MarkCursor(EraseCursor, x1, y1);
        MoveByArrow(arrow, x1, y1);
        if (y1 < PromptClearRow) {
            RestoreScreen();
        }
        MarkCursor(DrawCursor, x1, y1);
    }
    // The cursor's marks on grid rows are in SavedScreen too: the restore alone would keep them.
    MarkCursor(EraseCursor, x1, y1);

    RestoreScreen();
    int x2 = x1;
    int y2 = y1;
    MarkBox(DrawBox, x1, y1, x2, y2);
    SetTextCursor(1, 1);
    PutLine("Stretch the box to cover the area to ");
    PutHighlighted("be saved to disk, then press <SPACE>. ");
    while (std::uint8_t arrow = ReadArrowKey()) {
        MarkBox(EraseBox, x1, y1, x2, y2);
        MoveByArrow(arrow, x2, y2);
        if (y1 < PromptClearRow) {
            RestoreScreen();
        }
        MarkBox(DrawBox, x1, y1, x2, y2);
    }
    MarkBox(EraseBox, x1, y1, x2, y2);

    // The prompt may still stand over a corner in the top rows: judge the cells by the field
    // alone.
    RestoreScreen();
    for (int r = y1; r <= y2; ++r) {
        for (int c = x1; c <= x2; ++c) {
            if (IsLiveNibble(GetCell(static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)))) {
                MarkLive(pattern, c - x1, r - y1);
            }
        }
    }
    std::string reason = ReplaceTextFile(name, FormatPatternFile(name, pattern));
    if (!reason.empty()) {
        ShowFileProblem("Can't write ", name, reason);
    }
}
