#pragma once
// Runs the pattern dialogs headless on a field that the test sets up, in a scratch folder,
// and reads back what they printed and what they left in the field.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "display/video.h"
#include "engine/grid.h"
#include "frontends/headless/headless.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/format_cases.h"
#include "tests/support/scenario.h"
#include "tests/support/scratch_files.h"

namespace lif_test {

namespace fs = std::filesystem;

using format_test::PatternCells;
using format_test::Shifted;
using scenario::Cell;
using scenario::CellSet;
using scenario::LiveCells;
using scenario::Repeat;
using scratch_files::FileText;
using scratch_files::FolderNames;
using scratch_files::ScratchFolder;
using scratch_files::WriteFile;

// Arrow keys that take a position from (from_x, from_y) to (to_x, to_y) without wrapping.
inline std::string Moves(int from_x, int from_y, int to_x, int to_y) {
    return Repeat(to_x > from_x ? "{Right}" : "{Left}", std::abs(to_x - from_x)) +
           Repeat(to_y > from_y ? "{Down}" : "{Up}", std::abs(to_y - from_y));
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
    int exit_status = 0;
    std::string printed;          // every character the teletype drew, in order
    scenario::Field field_before; // the reference picture as the dialog found it

    bool FieldUnchanged() const { return scenario::CopyOf(SavedScreen) == field_before; }
};

// Runs `dialog` over a field holding `cells`, typing `keys`, with `folder` as the current one.
// `on_check` sees the run so far at each {check}.
inline DialogRun RunDialog(void (*dialog)(), const CellSet& cells, const std::string& keys,
                           const fs::path& folder,
                           const std::function<void(const DialogRun&)>& on_check = {}) {
    DialogRun run;
    HeadlessOptions options;
    options.keys = keys;
    options.dir = folder.string();
    options.keep_trace = true;
    if (on_check) {
        options.on_check = [&](std::string_view) { on_check(run); };
    }
    HeadlessResult result = RunHeadless(options, [&] {
        SetVideoMode(4);
        ClearGrid();
        for (const Cell c : cells) {
            SetCell(static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y));
        }
        run.field_before = scenario::CopyOf(SavedScreen);
        dialog();
    });
    run.exit_status = result.exit_status;
    for (const scenario::TeletypeChar& c : scenario::TeletypeCalls(result.trace)) {
        run.printed += static_cast<char>(c.code);
    }
    return run;
}

} // namespace lif_test
