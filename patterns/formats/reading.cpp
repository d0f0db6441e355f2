#include "patterns/formats/reading.h"

#include <algorithm>

namespace {

std::size_t WindowBit(const CellWindow& cells, Coordinate x, Coordinate y) {
    Coordinate wx = x - cells.first_x + (LifColumns - 1);
    Coordinate wy = y - cells.first_y + (LifRows - 1);
    return static_cast<std::size_t>(wy * WindowColumns + wx);
}

} // namespace

bool AddCell(CellWindow& cells, Coordinate x, Coordinate y) {
    if (!cells.any) {
        cells.any = true;
        cells.first_x = cells.left = cells.right = x;
        cells.first_y = cells.top = cells.bottom = y;
    }
    Coordinate left = std::min(cells.left, x);
    Coordinate right = std::max(cells.right, x);
    Coordinate top = std::min(cells.top, y);
    Coordinate bottom = std::max(cells.bottom, y);
    if (right - left >= LifColumns || bottom - top >= LifRows) {
        return false;
    }
    cells.left = left;
    cells.right = right;
    cells.top = top;
    cells.bottom = bottom;
    cells.live.set(WindowBit(cells, x, y));
    return true;
}

void MoveToOrigin(const CellWindow& cells, Pattern& pattern) {
    if (!cells.any) {
        return;
    }
    for (Coordinate y = cells.top; y <= cells.bottom; ++y) {
        for (Coordinate x = cells.left; x <= cells.right; ++x) {
            if (cells.live[WindowBit(cells, x, y)]) {
                MarkLive(pattern, static_cast<int>(x - cells.left),
                         static_cast<int>(y - cells.top));
            }
        }
    }
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsBlankCode(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view Trim(std::string_view text) {
    text = TrimEnd(text);
    while (!text.empty() && IsBlankCode(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

bool HasExtension(std::string_view name, std::string_view extension) {
    return name.size() >= extension.size() &&
           SameIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

void NoteDescription(std::string& description, std::string_view text) {
    if (description.empty()) {
        description = Trim(text).substr(0, LifDescriptionLength);
    }
}

TaggedLine SplitTag(std::string_view line) {
    if (line.size() < 2) {
        return {' ', {}};
    }
    return {line[1], line.substr(2)};
}

bool ReadIntegers(std::string_view text, std::span<Coordinate> values) {
    std::size_t at = 0;
    for (Coordinate& value : values) {
        while (at < text.size() && IsBlankCode(text[at])) {
            ++at;
        }
        std::size_t start = at;
        while (at < text.size() && !IsBlankCode(text[at])) {
            ++at;
        }
        if (!ParseTextInteger(text.substr(start, at - start), CoordinateBound, value)) {
            return false;
        }
    }
    return Trim(text.substr(at)).empty();
}

std::string LineProblem(int line, std::string_view what) {
    return "line " + std::to_string(line) + std::string(what);
}

std::string CoordinateProblem(int line, std::span<const Coordinate> values) {
    for (Coordinate value : values) {
        if (value <= -CoordinateBound || value >= CoordinateBound) {
            return LineProblem(line, ": coordinate out of range");
        }
    }
    return {};
}

std::string BadCharacter(int line, char c, std::string_view expected) {
    return LineProblem(line, ": '" + std::string(1, c) + "' is not " + std::string(expected));
}

std::string ReadPictureRow(std::string_view row, char dead, std::string_view live,
                           std::string_view expected, int line, Coordinate x, Coordinate y,
                           CellWindow& cells) {
    row = TrimEnd(row);
    std::size_t i = 0;
    while (i < row.size() && row[i] == ' ') {
        ++i;
    }
    for (; i < row.size(); ++i) {
        if (live.find(row[i]) != std::string_view::npos) {
            if (!AddCell(cells, x + static_cast<Coordinate>(i), y)) {
                return std::string(TooLargeReason);
            }
        } else if (row[i] != dead) {
            return BadCharacter(line, row[i], expected);
        }
    }
    return {};
}

std::string_view ReadFirstLine(TextReader& reader) {
    std::string_view line;
    while (!AtEndOfText(reader) && Trim(line = ReadTextLineView(reader)).empty()) {
    }
    return line;
}

void SkipLifeFirstLine(TextReader& reader) {
    TextReader at_first = reader;
    if (!ReadFirstLine(reader).starts_with("#Life")) {
        reader = at_first;
    }
}
