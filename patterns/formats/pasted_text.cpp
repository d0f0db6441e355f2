/*
 * Finds the first line holding a non-blank character and returns a view of the caller's text from
 * there, empty when there is none.
 */
#include "patterns/formats/pasted_text.h"

#include "platform/dos_text/dos_text.h"

namespace {

bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (!IsBlankCode(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string_view SkipBlankLines(std::string_view text) {
    TextReader reader = MakeTextReader(text);
    while (!AtEndOfText(reader)) {
        // Taken before the read, which moves the reader past the line.
        std::size_t start = reader.pos;
        if (!IsBlankLine(ReadTextLineView(reader))) {
            return text.substr(start);
        }
    }
    return {};
}
