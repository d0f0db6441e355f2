#pragma once
// Case tables for the pattern formats' tests: a file's text and what it reads as, or the
// reason it is refused; a pattern and the text a writer gives for it.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "patterns/formats/format_choice.h"
#include "patterns/formats/pattern.h"
#include "tests/support/scenario.h"

namespace format_test {

using scenario::Cell;
using scenario::CellSet;

inline const CellSet GliderCells = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

inline CellSet Shifted(const CellSet& cells, int x, int y) {
    CellSet shifted;
    for (const Cell c : cells) {
        shifted.insert({c.x + x, c.y + y});
    }
    return shifted;
}

// The live cells of a pattern read from a file.
inline CellSet PatternCells(const Pattern& pattern) {
    CellSet cells;
    for (int dy = 0; dy < LifRows; ++dy) {
        for (int dx = 0; dx < LifColumns; ++dx) {
            if (IsLive(pattern, dx, dy)) {
                cells.insert({dx, dy});
            }
        }
    }
    return cells;
}

inline Pattern PatternOf(std::string_view description, const CellSet& cells) {
    Pattern pattern;
    pattern.description = std::string(description);
    for (Cell c : cells) {
        MarkLive(pattern, c.x, c.y);
    }
    return pattern;
}

// `count` copies of `line`, each ended by LF.
inline std::string Lines(int count, std::string_view line) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
        text += '\n';
    }
    return text;
}

struct Reads {
    const char* what;
    std::string text;
    std::string description;
    CellSet cells;
};

struct Refused {
    const char* what;
    std::string text;
    std::string reason;
};

// Each text, read as the file `name`, gives its description and cells.
inline void ExpectReads(std::string_view name, std::span<const Reads> cases) {
    for (const Reads& c : cases) {
        Pattern pattern;
        ASSERT_EQ(ParsePatternFile(name, c.text, pattern), "") << c.what;
        EXPECT_EQ(pattern.description, c.description) << c.what;
        EXPECT_EQ(PatternCells(pattern), c.cells) << c.what;
    }
}

// Each text, read as the file `name`, is refused for its reason.
inline void ExpectRefused(std::string_view name, std::span<const Refused> cases) {
    for (const Refused& c : cases) {
        Pattern pattern;
        EXPECT_EQ(ParsePatternFile(name, c.text, pattern), c.reason) << c.what;
    }
}

struct Written {
    const char* what;
    Pattern pattern;
    std::string text;
};

} // namespace format_test
