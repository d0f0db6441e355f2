/*
 * Walks a text through a TextReader that holds a view, a position and a line number, and turns
 * runs of characters into clamped integers. The view must outlive the reader, since nothing is
 * copied until ReadTextLine makes its string. Steps that can cross a line end go through Advance,
 * which keeps the line number in step with the position.
 */
#include "platform/dos_text/dos_text.h"

#include <algorithm>

namespace {

constexpr char CtrlZ = 0x1A;

int DigitValue(char c, int base) {
    // 99 is at or above either base, so a character that is no digit gives -1, as "a" (10) does in
    // base 10.
    int digit = 99;
    if (c >= '0' && c <= '9') {
        digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
    }
    return digit < base ? digit : -1;
}

} // namespace

bool ParseTextInteger(std::string_view token, std::int64_t bound, std::int64_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < token.size() && token[i] == '$') {
        base = 16;
        ++i;
    }
    // Nothing is left after the sign and "$", so "", "-" and "+$" are refused.
    if (i == token.size()) {
        return false;
    }
    std::int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        int digit = DigitValue(token[i], base);
        if (digit < 0) {
            return false;
        }
        // Clamping at each digit keeps a long run from overflowing, while its later characters are
        // still checked: with bound 1000000, "12345678" reaches 1234567, is held at 1000000, and
        // stays there after the 8.
        magnitude = std::min<std::int64_t>(magnitude * base + digit, bound);
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

namespace {

// One character on; CR LF, CR alone and LF alone each end one line.
void Advance(TextReader& reader) {
    // In CR LF the CR is not counted and the LF is, so the pair adds one line.
    char c = reader.text[reader.pos++];
    if (c == '\n' || (c == '\r' && (AtEndOfText(reader) || reader.text[reader.pos] != '\n'))) {
        ++reader.line;
    }
}

} // namespace

bool IsBlankCode(char c) {
    // Where char is signed, codes from 80h up would be negative and pass as blanks without the
    // cast.
    return static_cast<unsigned char>(c) <= 0x20;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
               return LowerAscii(p) == LowerAscii(q);
           });
}

TextReader MakeTextReader(std::string_view content) {
    // Without a Ctrl-Z, find gives npos and substr keeps the whole content.
    return TextReader{content.substr(0, content.find(CtrlZ))};
}

bool AtEndOfText(const TextReader& reader) {
    return reader.pos >= reader.text.size();
}

bool SkipToEndOfText(TextReader& reader) {
    while (!AtEndOfText(reader) && IsBlankCode(reader.text[reader.pos])) {
        Advance(reader);
    }
    return AtEndOfText(reader);
}

void SkipTextLine(TextReader& reader) {
    while (!AtEndOfText(reader)) {
        char c = reader.text[reader.pos];
        Advance(reader);
        if (c == '\n') {
            return;
        }
        if (c == '\r') {
            if (!AtEndOfText(reader) && reader.text[reader.pos] == '\n') {
                Advance(reader);
            }
            return;
        }
    }
}

std::string_view ReadTextLineView(TextReader& reader) {
    std::size_t start = std::min(reader.pos, reader.text.size());
    std::size_t end = reader.text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
        end = reader.text.size();
    }
    // The jump passes over no line end, so the line number stays right; SkipTextLine then counts
    // the one it crosses.
    reader.pos = end;
    SkipTextLine(reader);
    return reader.text.substr(start, end - start);
}

std::string ReadTextLine(TextReader& reader, std::size_t n) {
    return std::string(ReadTextLineView(reader).substr(0, n));
}

bool ReadTextInteger(TextReader& reader, long& value) {
    value = 0;
    if (SkipToEndOfText(reader)) {
        return true;
    }
    std::size_t start = reader.pos;
    while (!AtEndOfText(reader) && !IsBlankCode(reader.text[reader.pos])) {
        // A plain step is enough here: the run holds only codes above 20h, so no line end.
        ++reader.pos;
    }
    std::int64_t read = 0;
    if (!ParseTextInteger(reader.text.substr(start, reader.pos - start), TextIntegerBound, read)) {
        return false;
    }
    value = static_cast<long>(read);
    return true;
}
