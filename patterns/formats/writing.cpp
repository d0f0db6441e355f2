/*
 * Finds the box of a pattern's live cells and builds output lines; Tagged leaves the line end to
 * AddLine.
 */
#include "patterns/formats/writing.h"

#include <algorithm>

#include "platform/dos_text/dos_text.h"

LiveBox LiveBoxOf(const Pattern& pattern) {
    LiveBox box;
    // Height and width are themselves offsets to visit: height 2 scans rows 0, 1 and 2.
    for (int dy = 0; dy <= pattern.height; ++dy) {
        for (int dx = 0; dx <= pattern.width; ++dx) {
            if (IsLive(pattern, dx, dy)) {
                // The box starts inverted, so the first live cell sets all four sides.
                box.left = std::min(box.left, dx);
                box.right = std::max(box.right, dx);
                box.top = std::min(box.top, dy);
                box.bottom = std::max(box.bottom, dy);
            }
        }
    }
    return box;
}

void AddLine(std::string& text, std::string_view line) {
    text += line;
    text += DosLineEnd;
}

std::string Tagged(std::string_view tag, std::string_view text) {
    std::string line(tag);
    if (!text.empty()) {
        line += ' ';
        line += text;
    }
    return line;
}
