#include "patterns/formats/plaintext_format.h"

#include "patterns/formats/reading.h"
#include "patterns/formats/writing.h"

// Plaintext: "!" lines are comments, the first "!Name:" gives the description; every other
// line is a row of "." (dead) and "O", "o" or "*" (live), an empty line a dead row.
std::string ParsePlaintext(TextReader& reader, CellWindow& cells, std::string& description) {
    constexpr std::string_view NameTag = "!Name:";
    Coordinate y = 0;
    while (!AtEndOfText(reader)) {
        int line = reader.line;
        std::string_view text = ReadTextLineView(reader);
        if (text.starts_with('!')) {
            if (text.starts_with(NameTag)) {
                NoteDescription(description, text.substr(NameTag.size()));
            }
            continue;
        }
        std::string reason = ReadPictureRow(text, '.', "Oo*", ". or O", line, 0, y, cells);
        if (!reason.empty()) {
            return reason;
        }
        ++y;
    }
    return {};
}

std::string FormatPlaintext(const Pattern& pattern) {
    LiveBox box = LiveBoxOf(pattern);
    std::string text;
    AddLine(text, Tagged("!Name:", pattern.description));
    std::string row;
    for (int dy = box.top; dy <= box.bottom; ++dy) {
        row.clear();
        for (int dx = box.left; dx <= box.right; ++dx) {
            row += IsLive(pattern, dx, dy) ? 'O' : '.';
        }
        AddLine(text, row);
    }
    return text;
}
