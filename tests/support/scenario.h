#pragma once
// Helpers for tests that run the program, or one part of it, under the headless runner and
// look at what it left in display memory, in the field's copies and in the trace.

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/generation.h"
#include "engine/grid.h"
#include "frontends/headless/headless.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/fields.h"

namespace scenario {

// ---- Cells and fields -------------------------------------------------------------------

// A cell by column and row. Cells order by row, then column, as the field lies in memory.
struct Cell {
    int x;
    int y;
    friend auto operator<=>(const Cell& a, const Cell& b) {
        return a.y != b.y ? a.y <=> b.y : a.x <=> b.x;
    }
    bool operator==(const Cell&) const = default;
};
using CellSet = std::set<Cell>;
using Field = std::array<std::uint16_t, GridWords>; // words as in the even bank

inline Field EvenBank() {
    Field field;
    std::memcpy(field.data(), ScreenBuffer, EvenBankBytes);
    return field;
}

inline Field CopyOf(const std::uint16_t (&words)[GridWords]) {
    Field field;
    std::memcpy(field.data(), words, sizeof words);
    return field;
}

// The nibble of (x, y) in one of the 4000-word copies of the field.
inline int Nibble(const std::uint16_t* words, int x, int y) {
    const unsigned word = words[WordsPerRow * y + x / 4];
    return static_cast<int>((word >> NibbleShift[x % 4]) & NibbleBits);
}

inline int Nibble(const Field& field, int x, int y) {
    return Nibble(field.data(), x, y);
}

// The cells of a copy of the field whose live bit is set, marks and text pixels in the other
// bits ignored.
inline CellSet LiveCells(const std::uint16_t* words) {
    CellSet cells;
    for (int y = 0; y < GridRows; ++y) {
        for (int x = 0; x < GridColumns; ++x) {
            if (IsLiveNibble(static_cast<unsigned>(Nibble(words, x, y)))) {
                cells.insert({x, y});
            }
        }
    }
    return cells;
}

inline CellSet LiveCells(const Field& field) {
    return LiveCells(field.data());
}

inline Field FieldOf(const CellSet& cells) {
    Field field{};
    for (const auto& [x, y] : cells) {
        field[static_cast<std::size_t>(WordsPerRow * y + x / 4)] |=
            static_cast<std::uint16_t>(LiveBit << NibbleShift[x % 4]);
    }
    return field;
}

// The field after `generations` buffered steps of the engine. Uses the program's arrays and
// tables, so only for use outside a run; builds the tables, which a test may call before any
// run has built them.
inline Field Evolve(const Field& start, int generations) {
    fields::BuildTables();
    ClearGrid();
    std::memcpy(SavedScreen, start.data(), sizeof SavedScreen);
    RestoreSavedScreen();
    for (int i = 0; i < generations; ++i) {
        StepBuffered();
    }
    return EvenBank();
}

inline std::string Describe(const CellSet& cells) {
    std::ostringstream text;
    for (const auto& [x, y] : cells) {
        text << '(' << x << ',' << y << ')';
    }
    return text.str();
}

// ---- Pixels and marks -------------------------------------------------------------------

constexpr int ScreenWidth = 320;
constexpr int ScreenLines = 200;

using Pixel = std::pair<int, int>; // pixel column, scan line
using PixelMap = std::map<Pixel, int>;

inline int PixelValue(int px, int line) {
    const std::size_t byte =
        ScanLineAddress(static_cast<std::size_t>(line)) + static_cast<std::size_t>(px / 4);
    return (ScreenBuffer[byte] >> (6 - 2 * (px % 4))) & 3;
}

// Every lit pixel from scan line `first_line` down that no cell owns: both pixels of odd scan
// lines, the right pixel of each nibble on even ones.
inline PixelMap MarkPixels(int first_line = 0) {
    PixelMap marks;
    for (int line = first_line; line < ScreenLines; ++line) {
        for (int px = 0; px < ScreenWidth; ++px) {
            const bool cell_pixel = line % 2 == 0 && px % 2 == 0;
            if (!cell_pixel && PixelValue(px, line) != 0) {
                marks[{px, line}] = PixelValue(px, line);
            }
        }
    }
    return marks;
}

// The eight pixels around the cell pixel of (x, y), the left column wrapping round the screen.
inline PixelMap Ring(int x, int y) {
    PixelMap ring;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) {
                ring[{(2 * x + dx + ScreenWidth) % ScreenWidth, 2 * y + dy}] = 3;
            }
        }
    }
    return ring;
}

inline std::string Describe(const PixelMap& pixels) {
    std::ostringstream text;
    for (const auto& [pixel, value] : pixels) {
        text << '(' << pixel.first << ',' << pixel.second << ")=" << value << ' ';
    }
    return text.str();
}

// ---- The trace ----------------------------------------------------------------------------

struct Interrupt {
    int number;
    std::uint16_t ax, bx;
};

inline std::vector<Interrupt> Interrupts(const std::vector<std::string>& trace) {
    std::vector<Interrupt> calls;
    for (const std::string& line : trace) {
        unsigned number = 0, ax = 0, bx = 0;
        if (std::sscanf(line.c_str(), "int %Xh AX=%X BX=%X", &number, &ax, &bx) == 3) {
            calls.push_back({static_cast<int>(number), static_cast<std::uint16_t>(ax),
                             static_cast<std::uint16_t>(bx)});
        }
    }
    return calls;
}

struct TeletypeChar {
    std::uint8_t code;
    int color; // BX: page 0 and the pixel value
};

inline std::vector<TeletypeChar> TeletypeCalls(const std::vector<std::string>& trace) {
    std::vector<TeletypeChar> chars;
    for (const Interrupt& call : Interrupts(trace)) {
        if (call.number == 0x10 && (call.ax >> 8) == 0x0E) {
            chars.push_back({static_cast<std::uint8_t>(call.ax & 0xFF), call.bx});
        }
    }
    return chars;
}

struct PrintedLine {
    std::string text;   // without the line end
    std::string colors; // the pixel value of each character, as a digit
};

// What becomes of a last line that the trace leaves without CR LF: a menu waiting for its key
// has printed its prompt, while a page that went on to other output has nothing pending.
enum class UnfinishedLine { Dropped, Kept };

// What the teletype wrote, one entry per line that ended with CR LF, then the unfinished last
// line as `unfinished` says (kept only when it holds a character).
inline std::vector<PrintedLine> Printed(const std::vector<std::string>& trace,
                                        UnfinishedLine unfinished) {
    std::vector<PrintedLine> lines;
    PrintedLine line;
    for (const TeletypeChar& c : TeletypeCalls(trace)) {
        line.text.push_back(static_cast<char>(c.code));
        line.colors.push_back(static_cast<char>('0' + (c.color & 3)));
        const std::size_t n = line.text.size();
        if (n >= 2 && line.text.compare(n - 2, 2, "\r\n") == 0) {
            line.text.resize(n - 2);
            line.colors.resize(n - 2);
            lines.push_back(line);
            line = {};
        }
    }
    if (unfinished == UnfinishedLine::Kept && !line.text.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// The texts of the lines that ended with CR LF.
inline std::vector<std::string> PrintedTexts(const std::vector<std::string>& trace) {
    std::vector<std::string> texts;
    for (const PrintedLine& line : Printed(trace, UnfinishedLine::Dropped)) {
        texts.push_back(line.text);
    }
    return texts;
}

// The characters of a printed line that were drawn in pixel value 3.
inline std::string Highlighted(const PrintedLine& line) {
    std::string chars;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        if (line.colors[i] == '3') {
            chars.push_back(line.text[i]);
        }
    }
    return chars;
}

inline int Count(const std::vector<std::string>& lines, std::string_view wanted) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), wanted));
}

// ---- Running ------------------------------------------------------------------------------

// Runs `entry` (the whole program when empty) under the key script, with the trace kept.
inline HeadlessResult Run(const std::string& keys,
                          std::function<void(std::string_view)> on_check = {},
                          const std::function<void()>& entry = {}, std::uint8_t model_byte = 0xFC) {
    HeadlessOptions options;
    options.keys = keys;
    options.keep_trace = true;
    options.model_byte = model_byte;
    options.on_check = std::move(on_check);
    return RunHeadless(options, entry);
}

inline std::string Repeat(std::string_view key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) {
        keys += key;
    }
    return keys;
}

} // namespace scenario
