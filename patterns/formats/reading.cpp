/*
 * Steps that pattern readers share: taking lines, tags and numbers out of the text, gathering live
 * cells at signed coordinates in a CellWindow, then shifting them into a Pattern. A row's problem
 * comes back as text with its line number, and an empty string means success. MoveToOrigin belongs
 * after the last row, because a later cell can still move the window's left or top edge.
 */
#include "patterns/formats/reading.h"

#include <algorithm>

void MoveToOrigin(const CellWindow& cells, Pattern& pattern) {
    if (!cells.any) {
        return;
    }
    for (Coordinate y = cells.top; y <= cells.bottom; ++y) {
        for (Coordinate x = cells.left; x <= cells.right; ++x) {
            if (cells.live[WindowBit(cells, x, y)]) {
                // With left = -3, a cell at x = -1 lands in column 2.
                MarkLive(pattern, static_cast<int>(x - cells.left),
                         static_cast<int>(y - cells.top));
            }
        }
    }
}

bool HasExtension(std::string_view name, std::string_view extension) {
    return name.size() >= extension.size() &&
           SameIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

void NoteDescription(std::string& description, std::string_view text) {
    // The first text that is not blank wins; a blank one leaves room for a later one.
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
    // Left-over text fails too: "1 2 3" does not fill two values. On false, earlier values may
    // already be overwritten.
    return Trim(text.substr(at)).empty();
}

std::string LineProblem(int line, std::string_view what) {
    return "line " + std::to_string(line) + std::string(what);
}

std::string BadCharacter(int line, char c, std::string_view expected) {
    return LineProblem(line, ": '" + std::string(1, c) + "' is not " + std::string(expected));
}

std::string ReadPictureRow(std::string_view row, char dead, std::string_view live,
                           std::string_view expected, int line, Coordinate x, Coordinate y,
                           CellWindow& cells) {
    row = TrimEnd(row);
    std::size_t i = 0;
    // Leading spaces still count as columns: "  O" puts its cell at x + 2.
    while (i < row.size() && row[i] == ' ') {
        ++i;
    }
    for (; i < row.size(); ++i) {
        if (live.find(row[i]) != std::string_view::npos) {
            AddCell(cells, x + static_cast<Coordinate>(i), y);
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
    // The copy is a bookmark, so a different first line is read again, with any blank lines before
    // it.
    TextReader at_first = reader;
    if (!ReadFirstLine(reader).starts_with("#Life")) {
        reader = at_first;
    }
}
