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

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlankCode(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// "x = 3, y = 3 ...": the key x, then "=".
bool IsRleHeader(std::string_view line) {
    line = SkipBlanks(line);
    return line.starts_with('x') && SkipBlanks(line.substr(1)).starts_with('=');
}

bool IsPictureRow(std::string_view line) {
    line = SkipBlanks(line);
    return !line.empty() && line.find_first_not_of(".O* \t") == std::string_view::npos;
}

} // namespace

std::string_view SkipBlankLines(std::string_view text) {
    TextReader reader = MakeTextReader(text);
    while (!AtEndOfText(reader)) {
        std::size_t start = reader.pos;
        if (!IsBlankLine(ReadTextLineView(reader))) {
            return text.substr(start);
        }
    }
    return {};
}

std::string_view PastedTextName(std::string_view text) {
    TextReader reader = MakeTextReader(SkipBlankLines(text));
    std::string_view first = ReadTextLineView(reader);
    if (first.starts_with('!') || IsPictureRow(first)) {
        return ".cells";
    }
    for (std::string_view line = first;; line = ReadTextLineView(reader)) {
        if (IsRleHeader(line)) {
            return ".rle";
        }
        if (!line.starts_with('#') && !IsBlankLine(line)) {
            return "";
        }
        if (AtEndOfText(reader)) {
            return "";
        }
    }
}
