#include "patterns/formats/lif_format.h"

#include <algorithm>

#include "platform/dos_text/dos_text.h"

std::string LineProblem(int line, std::string_view what) {
    return "line " + std::to_string(line) + std::string(what);
}

void MarkLive(LifPattern& pattern, int dx, int dy) {
    pattern.live.set(static_cast<std::size_t>(dy * LifColumns + dx));
    pattern.width = std::max(pattern.width, dx);
    pattern.height = std::max(pattern.height, dy);
}

namespace {

// The grid rows that a box may cover: row 0 is never marked, as the cursor rules never reach it.
constexpr int TopRow = 1;
constexpr int BottomRow = LifRows;

bool IsFullWidth(const LifPattern& pattern) {
    return pattern.width == LifColumns - 1;
}

} // namespace

bool BoxFits(int x0, int y0, const LifPattern& pattern) {
    int left = IsFullWidth(pattern) ? 0 : 1;
    return x0 >= left && x0 + pattern.width < LifColumns && y0 >= TopRow &&
           y0 + pattern.height <= BottomRow;
}

int StartColumn(const LifPattern& pattern) {
    return IsFullWidth(pattern) ? 0 : LifColumns / 2 - pattern.width / 2;
}

int StartRow(const LifPattern& pattern) {
    return (BottomRow + 1) / 2 - pattern.height / 2;
}

void BoxAtCell(int x, int y, const LifPattern& pattern, int& x0, int& y0) {
    x0 = IsFullWidth(pattern)
             ? 0
             : std::clamp(x - pattern.width / 2, 1, LifColumns - 1 - pattern.width);
    y0 = std::clamp(y - pattern.height / 2, TopRow, BottomRow - pattern.height);
}

std::string CompleteLifName(std::string_view typed) {
    std::string name(typed.substr(0, DosNameLength));
    if (name.find('.') == std::string::npos) {
        name += ".LIF";
        name.resize(std::min(name.size(), DosNameLength));
    }
    return name;
}

std::string FormatLif(const LifPattern& pattern) {
    std::string text = pattern.description;
    text += DosLineEnd;
    for (int dy = 0; dy <= pattern.height; ++dy) {
        for (int dx = 0; dx <= pattern.width; ++dx) {
            if (IsLive(pattern, dx, dy)) {
                text += std::to_string(dx);
                text += "  ";
                text += std::to_string(dy);
                text += DosLineEnd;
            }
        }
    }
    return text;
}

std::string ParseLif(std::string_view content, LifPattern& pattern) {
    pattern = LifPattern{};
    TextReader reader = MakeTextReader(content);
    pattern.description = ReadTextLine(reader, LifDescriptionLength);
    while (!SkipToEndOfText(reader)) {
        // A token holds no line end, so the reader still stands on the line of the last
        // number read.
        long dx = 0;
        long dy = 0;
        if (!ReadTextInteger(reader, dx)) {
            return LineProblem(reader.line, NotCellLine);
        }
        int line = reader.line;
        if (!ReadTextInteger(reader, dy)) {
            return LineProblem(reader.line, NotCellLine);
        }
        if (dx < 0 || dx >= LifColumns || dy < 0 || dy >= LifRows) {
            return LineProblem(line, ": offset out of range");
        }
        MarkLive(pattern, static_cast<int>(dx), static_cast<int>(dy));
        SkipTextLine(reader);
    }
    return {};
}
