#pragma once
// Runs the pattern dialogs headless on a field that the test sets up, in a scratch folder,
// and reads back what they printed and what they left in the field.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "display/video.h"
#include "engine/grid.h"
#include "patterns/formats/lif_format.h"
#include "platform/headless/headless.h"
#include "platform/screen_buffer.h"
#include "tests/scenario.h"
#include "tests/scratch_files.h"

namespace lif_test {

namespace fs = std::filesystem;

struct Cell {
    int x;
    int y;
    auto operator<=>(const Cell&) const = default;
};

using scenario::Nibble;
using scenario::Repeat;
using scratch_files::FileText;
using scratch_files::FolderNames;
using scratch_files::ScratchFolder;
using scratch_files::WriteFile;

inline bool RowMajor(Cell a, Cell b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

inline std::vector<Cell> Shifted(std::vector<Cell> cells, int x, int y) {
    for (Cell& c : cells) {
        c.x += x;
        c.y += y;
    }
    return cells;
}

// The live cells of a pattern read from a file, sorted by row, then column.
inline std::vector<Cell> PatternCells(const LifPattern& pattern) {
    std::vector<Cell> cells;
    for (int dy = 0; dy < LifRows; ++dy) {
        for (int dx = 0; dx < LifColumns; ++dx) {
            if (IsLive(pattern, dx, dy)) {
                cells.push_back({dx, dy});
            }
        }
    }
    return cells;
}

// The live cells of a copy of the field, sorted by row, then column.
inline std::vector<Cell> LiveCells(const std::uint16_t* words) {
    std::vector<Cell> cells;
    for (int y = 0; y < GridRows; ++y) {
        for (int x = 0; x < GridColumns; ++x) {
            if (IsLiveNibble(static_cast<unsigned>(Nibble(words, x, y)))) {
                cells.push_back({x, y});
            }
        }
    }
    std::sort(cells.begin(), cells.end(), RowMajor);
    return cells;
}

// No mark and no stray bit left in the reference picture, and WorkGrid agrees with it.
inline bool FieldIsClean() {
    for (int k = 0; k < GridWords; ++k) {
        if ((SavedScreen[k] & ~LiveBits) != 0 || WorkGrid[k] != SavedScreen[k]) {
            return false;
        }
    }
    return true;
}

// Whether anything stands in the first text row (scan lines 0 to 7). Over an empty field, with
// no mark above grid row 5, only a dialog's first prompt line can.
inline bool FirstTextRowShown() {
    for (std::size_t line = 0; line < 8; ++line) {
        const std::size_t start = ScanLineAddress(line);
        if (std::any_of(ScreenBuffer + start, ScreenBuffer + start + ScanLineBytes,
                        [](std::uint8_t b) { return b != 0; })) {
            return true;
        }
    }
    return false;
}

struct DialogRun {
    int exit_status;
    std::string printed; // every character the teletype drew, in order
};

namespace detail {
inline void (*dialog)();
inline std::vector<Cell> cells;
inline std::uint16_t field_before[GridWords];

inline void Entry() {
    SetVideoMode(4);
    ClearGrid();
    for (Cell c : cells) {
        SetCell(static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y));
    }
    std::copy(SavedScreen, SavedScreen + GridWords, field_before);
    dialog();
}
} // namespace detail

// The field as the dialog found it.
inline bool FieldUnchanged() {
    return std::equal(SavedScreen, SavedScreen + GridWords, detail::field_before);
}

// Runs `dialog` over a field holding `cells`, typing `keys`, with `folder` as the current one.
inline DialogRun RunDialog(void (*dialog)(), std::vector<Cell> cells, const std::string& keys,
                           const fs::path& folder,
                           std::function<void(std::string_view)> on_check = {}) {
    detail::dialog = dialog;
    detail::cells = std::move(cells);
    HeadlessOptions options;
    options.keys = keys;
    options.dir = folder.string();
    options.keep_trace = true;
    options.on_check = std::move(on_check);
    HeadlessResult result = RunHeadless(options, detail::Entry);
    DialogRun run{result.exit_status, {}};
    for (const scenario::TeletypeChar& c : scenario::TeletypeCalls(result.trace)) {
        run.printed += static_cast<char>(c.code);
    }
    return run;
}

} // namespace lif_test
