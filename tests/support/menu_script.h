#pragma once
// Helpers for the menu tests: what the program printed, read back from the runner's trace,
// and the field in its three copies.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/video.h"
#include "engine/generation.h"
#include "engine/grid.h"
#include "frontends/headless/headless.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/scenario.h"

namespace menu_test {

using scenario::Field;

using scenario::PrintedLine;

// How a line is expected: its text, and whether it went through PutHighlighted (capitals
// at least in pixel value 3) or PutLine (everything in pixel value 2).
struct ExpectedLine {
    std::string text;
    bool highlighted;
};

inline void ExpectPrinted(const std::vector<PrintedLine>& printed,
                          const std::vector<ExpectedLine>& expected, const std::string& name) {
    ASSERT_EQ(printed.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& text = expected[i].text;
        EXPECT_EQ(printed[i].text, text) << name << ", line " << i + 1;
        for (std::size_t c = 0; c < printed[i].colors.size() && c < text.size(); ++c) {
            const bool capital = text[c] >= 'A' && text[c] <= 'Z';
            const bool wrong = expected[i].highlighted ? capital && printed[i].colors[c] != '3'
                                                       : printed[i].colors[c] != '2';
            if (wrong) {
                ADD_FAILURE() << name << ", line " << i + 1 << ", column " << c + 1;
                break;
            }
        }
    }
}

using scenario::CopyOf;
using scenario::EvenBank;

// Mode 4 with a field on the screen and saved, as the main menu leaves it for a submenu.
inline void PrepareMenuField() {
    fields::BuildTables();
    SetVideoMode(4);
    ClearGrid();
    StampRPentomino(80, 50);
    StampArch(20, 30);
    SaveScreen();
}

// Runs `entry` with `typed_early` typed before it opens its menu and `keys` while it is open.
// A last key, 'z', is typed only when the entry reads it after the menu, so that a code the
// menu left behind would be read first.
inline HeadlessResult RunMenuKeys(const std::function<void()>& entry,
                                  const std::string& typed_early, const std::string& keys) {
    HeadlessOptions options;
    options.keys = typed_early + keys + "{wait 100}z";
    options.keep_trace = true;
    return RunHeadless(options, entry);
}

} // namespace menu_test
