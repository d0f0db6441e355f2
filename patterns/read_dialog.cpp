// The read dialog: a name asked for until the file exists, the whole file checked in the
// format its content shows, a box of the pattern's size moved over the field,
// and the pattern's cells added there. Its placing serves the patterns handed in from the
// desktop as well.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/overlay.h"
#include "display/text.h"
#include "engine/grid.h"
#include "patterns/file_dialog.h"
#include "patterns/formats/format_choice.h"
#include "patterns/formats/lif_format.h"
#include "patterns/formats/pasted_text.h"
#include "patterns/pattern_dialogs.h"
#include "platform/desktop/desktop.h"
#include "platform/dos_text/visible_text.h"
#include "platform/pc/console.h"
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

// The names on the page of names: as many as fit above the dialog's own lines, in columns.
constexpr std::size_t NameColumns = 3;
constexpr std::size_t NameWidth = DosNameLength + 1;
constexpr std::size_t NameRows = 19;

// The names of `folder` that the dialog reads as they are typed: at most 12 characters, kept
// as they are by the completion, of files that hold a pattern with a live cell (a picture's
// bytes may read as a .LIF description alone). Reading stops once `room` are found, so that a
// folder of many files costs no more than a page.
std::vector<std::string> PatternNames(const std::string& folder, std::size_t room) {
    std::vector<std::string> names;
    for (const std::string& name : ReadableFileNames(folder)) {
        if (names.size() == room) {
            break;
        }
        std::string content;
        Pattern pattern;
        if (name.size() <= DosNameLength && CompleteLifName(name) == name &&
            ReadTextFile((std::filesystem::path(folder) / name).string(), content).empty() &&
            ParsePatternFile(name, content, pattern).empty() && pattern.live.any()) {
            names.push_back(name);
        }
    }
    return names;
}

// Prints a heading and the names below it, row by row.
void PutNames(std::string_view heading, const std::vector<std::string>& names) {
    PutLine(heading);
    std::string row;
    for (std::size_t i = 0; i < names.size(); ++i) {
        row += VisibleText(names[i]);
        if ((i + 1) % NameColumns == 0 || i + 1 == names.size()) {
            PutLine(row);
            row.clear();
        } else {
            row.resize(row.size() + NameWidth - names[i].size(), ' ');
        }
    }
}

// The page of names that can be read: the current folder's pattern files, then the collection.
void PutReadableNames() {
    std::string collection = CollectionFolder();
    std::vector<std::string> shipped = collection.empty()
                                           ? std::vector<std::string>()
                                           : PatternNames(collection, NameRows * NameColumns / 2);
    std::size_t shipped_rows = (shipped.size() + NameColumns - 1) / NameColumns;
    // The collection takes at most half the rows: the two headings and the folder's names fit.
    std::vector<std::string> here = PatternNames(".", (NameRows - 2 - shipped_rows) * NameColumns);
    PutNames(here.empty() ? "No pattern files here." : "Pattern files here:", here);
    PutNames("The collection:", shipped);
}

// After a name that was not found, the name field says how to see the names there are.
constexpr std::string_view ListingHint = " Tab: list of names";

std::optional<AskedFile> AskReadableFile() {
    std::string problem;
    bool listing = false;
    for (;;) {
        RestoreScreen();
        if (listing) {
            PutReadableNames();
        } else if (!problem.empty()) {
            PutReason(problem);
        }
        PutLine("       -- Read a Life File --       ");
        PutLine("Give the DOS name for the saved file");
        PutLine("that you wish to restore:     ");
        std::optional<AskedName> asked = AskLifName(problem.empty() ? "" : ListingHint, true);
        if (!asked) {
            return std::nullopt;
        }
        listing = asked->tab;
        if (listing) {
            continue;
        }
        FileTarget target = FindReadTarget(asked->name);
        if (!target.path.empty()) {
            return AskedFile{asked->name, target.path};
        }
        const std::string name = VisibleText(asked->name);
        problem = target.reason == NotFoundReason
                      ? "Can't find " + name
                      : "Can't read " + name + ": " + VisibleText(target.reason);
    }
}

// Pasted text that shows no live cell is taken for something else that was on the clipboard
// (a word, an address), not for an empty pattern.
constexpr std::string_view NoCellsReason = "no live cell in the text";

// A dropped or named file and pasted text alike by the format their content shows.
std::string ReadHandedPattern(const HandedPattern& handed, Pattern& pattern) {
    if (!handed.reason.empty()) {
        return handed.reason;
    }
    if (!handed.path.empty()) {
        return ParsePatternFile(handed.path, handed.text, pattern);
    }
    if (handed.text.size() > MaxTextFileBytes) {
        return "text too large";
    }
    std::string reason = ParsePatternFile("", SkipBlankLines(handed.text), pattern);
    if (reason.empty() && pattern.live.none()) {
        reason = NoCellsReason;
    }
    return reason;
}

void AddCells(const Pattern& pattern, int x0, int y0) {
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
// added where it stands; Esc adds none where `cancellable`.
void PlacePattern(std::string_view name, const Pattern& pattern, std::string_view reason,
                  bool cancellable) {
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
    std::uint8_t plain_key = 0;
    while (std::uint8_t arrow = ReadArrowKey(&plain_key, true)) {
        int x = x0;
        int y = y0;
        if (arrow == TapMove) {
            int cell_x = 0;
            int cell_y = 0;
            CellAtTap(TakeTap(), cell_x, cell_y);
            BoxAtCell(cell_x, cell_y, pattern, x, y);
        } else {
            MoveByArrow(arrow, x, y);
        }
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
    if (!cancellable || plain_key != KeyCode::Esc) {
        AddCells(pattern, x0, y0);
    }
}

} // namespace

void ReadLifeFile() {
    std::optional<AskedFile> asked = AskReadableFile();
    if (!asked) {
        return;
    }
    // The whole file is read and checked before the box appears, so that a malformed file
    // places no cell at all.
    std::string content;
    Pattern pattern;
    std::string reason = ReadTextFile(asked->path, content);
    if (reason.empty()) {
        reason = ParsePatternFile(asked->name, content, pattern);
    }
    PlacePattern(asked->name, pattern, reason, false);
}

std::string ReadStartPattern(const std::string& path, HandedPattern& pattern) {
    pattern = PatternFromFile(path);
    Pattern cells;
    return ReadHandedPattern(pattern, cells);
}

bool StampStartPattern() {
    HandedPattern handed;
    Pattern pattern;
    if (!TakeStartPattern(handed) || !ReadHandedPattern(handed, pattern).empty()) {
        return false;
    }
    AddCells(pattern, StartColumn(pattern), StartRow(pattern));
    return true;
}

void PlaceHandedPattern() {
    HandedPattern handed = TakeHandedPattern();
    Pattern pattern;
    std::string reason = ReadHandedPattern(handed, pattern);
    // The folders of a host path would fill the line: the file's own name says enough.
    PlacePattern(handed.path.empty() ? std::string("the pasted text")
                                     : std::filesystem::path(handed.path).filename().string(),
                 pattern, reason, true);
}
