#pragma once
// What the readers of the public formats share, private to this library: the window that
// keeps the cells before their corner is known, trimming, integers and tagged lines, the
// reasons they give, and the readers themselves, which the choice of format calls.

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "patterns/formats/pattern.h"
#include "patterns/formats/rule.h"
#include "platform/dos_text/dos_text.h"

using Coordinate = std::int64_t;

// The helpers called once a cell or a line are defined here, inline: called across files, they
// made reading Life 1.06 a fifth slower (bench/pattern_formats_bench.cpp).

// Coordinates are read up to this size, far beyond any pattern's place, so that the distance
// of any two of them still fits a Coordinate. RLE run counts, and the places runs lead to, are
// held at it.
constexpr Coordinate CoordinateBound = 1000000000000000;

// Every set of cells that fits the format's extent lies within this window around the first
// live cell, which stands at the window's middle cell (LifColumns - 1, LifRows - 1); so the
// cells can be kept before their top-left corner is known, in fixed memory.
constexpr int WindowColumns = 2 * LifColumns - 1;
constexpr int WindowRows = 2 * LifRows - 1;

struct CellWindow {
    bool any = false;
    Coordinate first_x = 0;
    Coordinate first_y = 0;
    Coordinate left = 0;
    Coordinate right = 0;
    Coordinate top = 0;
    Coordinate bottom = 0;
    bool too_large = false; // the cells span more than the format: only their extent is kept
    std::bitset<WindowColumns * WindowRows> live; // bit wy * WindowColumns + wx
};

// The bit of (x, y), a cell within the window.
inline std::size_t WindowBit(const CellWindow& cells, Coordinate x, Coordinate y) {
    Coordinate wx = x - cells.first_x + (LifColumns - 1);
    Coordinate wy = y - cells.first_y + (LifRows - 1);
    return static_cast<std::size_t>(wy * WindowColumns + wx);
}

// Adds a live cell to the extent, and to the window while the cells fit the format's columns and
// rows; the readers read on past that, so that a refusal can give the whole pattern's size.
inline void AddCell(CellWindow& cells, Coordinate x, Coordinate y) {
    if (!cells.any) {
        cells.any = true;
        cells.first_x = cells.left = cells.right = x;
        cells.first_y = cells.top = cells.bottom = y;
    }
    cells.left = std::min(cells.left, x);
    cells.right = std::max(cells.right, x);
    cells.top = std::min(cells.top, y);
    cells.bottom = std::max(cells.bottom, y);
    cells.too_large = cells.too_large || cells.right - cells.left >= LifColumns ||
                      cells.bottom - cells.top >= LifRows;
    if (!cells.too_large) {
        cells.live.set(WindowBit(cells, x, y));
    }
}

// Adds `count` live cells from (x, y) rightwards; once the cells are too large, the run's last
// cell alone still counts, for the extent, so that no run costs more than the window's width.
inline void AddRun(CellWindow& cells, Coordinate x, Coordinate y, Coordinate count) {
    const Coordinate last = x + count - 1;
    for (; x < last && !cells.too_large; ++x) {
        AddCell(cells, x, y);
    }
    AddCell(cells, last, y);
}

// The cells as offsets from their bounding box's top-left corner.
void MoveToOrigin(const CellWindow& cells, Pattern& pattern);

// The text without the blanks (codes 20h and below) at its end, or at both ends.
inline std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsBlankCode(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

inline std::string_view Trim(std::string_view text) {
    text = TrimEnd(text);
    while (!text.empty() && IsBlankCode(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// Whether the name ends in `extension`, in any letter case.
bool HasExtension(std::string_view name, std::string_view extension);

// The first text with something in it that a format offers as the description wins.
void NoteDescription(std::string& description, std::string_view text);

// A "#X text" line of the formats that have them: the letter after "#" and the text after it.
struct TaggedLine {
    char tag;
    std::string_view text;
};

TaggedLine SplitTag(std::string_view line);

// True when `text` holds exactly as many integers as `values`, blanks between them.
bool ReadIntegers(std::string_view text, std::span<Coordinate> values);

// A reader's reason for refusing a file at one of its lines: "line 7" followed by `what`.
std::string LineProblem(int line, std::string_view what);

// The reason for a line that should hold two integers and does not.
constexpr std::string_view NotCellLine = " is not a cell line";

// Two coordinates that reach the bound could stand for places far apart: they are refused
// rather than read as one.
inline std::string CoordinateProblem(int line, std::span<const Coordinate> values) {
    for (Coordinate value : values) {
        if (value <= -CoordinateBound || value >= CoordinateBound) {
            return LineProblem(line, ": coordinate out of range");
        }
    }
    return {};
}

std::string BadCharacter(int line, char c, std::string_view expected);

// One row of a picture format, starting at (x, y): `dead` and the `live` characters; blanks
// before the row are dead cells, as an indented picture shows them, and blanks at its end are
// ignored; the cells right of a short row are dead.
std::string ReadPictureRow(std::string_view row, char dead, std::string_view live,
                           std::string_view expected, int line, Coordinate x, Coordinate y,
                           CellWindow& cells);

// Moves past the blank lines before a text's first line that holds something, and returns
// that line.
std::string_view ReadFirstLine(TextReader& reader);

// The reader of one public format: the cells into `cells`, the description it offers into
// `description`; an empty string or the reason.
using ParseFormat = std::string (*)(TextReader& reader, CellWindow& cells,
                                    std::string& description);

// "x = 3, y = 3, rule = B3/S23", the keys in any letter case: x and y are required, the rule
// may follow as the last item and holds commas of its own in some notations (a bounded grid's
// "B3/S23:T160,100"). The sizes are checked but not used: the cells give the extent, and a
// wrong header loses nothing.
bool ReadRleHeader(std::string_view text, std::string_view& rule);

// A line of nothing but the characters of RLE runs, at least one of them neither a digit nor a
// blank.
bool IsRunLine(std::string_view line);

std::string ParseRle(TextReader& reader, CellWindow& cells, std::string& description);
std::string ParsePlaintext(TextReader& reader, CellWindow& cells, std::string& description);
std::string ParseLife105(TextReader& reader, CellWindow& cells, std::string& description);
std::string ParseLife106(TextReader& reader, CellWindow& cells, std::string& description);

// Passes a "#Life" first line, which may be missing: Life 1.06 is often copied without it.
void SkipLifeFirstLine(TextReader& reader);

// Life 1.05 and 1.06 after their first line: "#D" lines offer the description and "#R" names a
// rule in the survival/birth digits; every other line, its blanks at the end dropped, goes to
// `read_line(line, text)`, which gives an empty string or the reason that ends the reading.
template <typename ReadLine>
std::string ReadLifeLines(TextReader& reader, std::string& description, ReadLine read_line) {
    SkipLifeFirstLine(reader);
    while (!AtEndOfText(reader)) {
        int line = reader.line;
        std::string_view text = TrimEnd(ReadTextLineView(reader));
        TaggedLine tagged = SplitTag(text);
        std::string reason;
        if (text.starts_with('#') && tagged.tag == 'D') {
            NoteDescription(description, tagged.text);
        } else if (text.starts_with('#') && tagged.tag == 'R') {
            reason = RuleProblem(tagged.text);
        } else {
            reason = read_line(line, text);
        }
        if (!reason.empty()) {
            return reason;
        }
    }
    return {};
}
