/*
 * Writes a pattern as .LIF text, reads it back and completes typed names. Reading resets the
 * pattern, takes the description line, then marks one cell per pass until the text ends or a line
 * fails.
 */
#include "patterns/formats/lif_format.h"

#include <algorithm>

#include "patterns/formats/reading.h"
#include "platform/dos_text/dos_text.h"

std::string CompleteLifName(std::string_view typed) {
    std::string name(typed.substr(0, DosNameLength));
    if (name.find('.') == std::string::npos) {
        name += ".LIF";
        // Ten typed letters without a dot end up as "ABCDEFGHIJ.L"; twelve leave no room for the
        // ending.
        name.resize(std::min(name.size(), DosNameLength));
    }
    return name;
}

std::string FormatLif(const Pattern& pattern) {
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

std::string ParseLif(std::string_view content, Pattern& pattern) {
    pattern = Pattern{};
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
        // Kept before dy is read, so that an out-of-range reason names the line where dx stood.
        int line = reader.line;
        if (!ReadTextInteger(reader, dy)) {
            return LineProblem(reader.line, NotCellLine);
        }
        // MarkLive checks no ranges itself: dx = 160 with dy = 0 would set bit 160, which is the
        // cell (0, 1).
        if (dx < 0 || dx >= LifColumns || dy < 0 || dy >= LifRows) {
            return LineProblem(line, ": offset out of range");
        }
        MarkLive(pattern, static_cast<int>(dx), static_cast<int>(dy));
        SkipTextLine(reader);
    }
    return {};
}
