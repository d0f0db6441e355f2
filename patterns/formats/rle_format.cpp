#include "patterns/formats/rle_format.h"

#include <algorithm>

#include "patterns/formats/reading.h"
#include "patterns/formats/rule.h"
#include "patterns/formats/writing.h"
#include "platform/dos_text/dos_text.h"

namespace {

// "#N name", "#C" and "#c" comments offer the description and "#r" names the rule; the rest
// ("#O" author, "#P" and "#R" position) mean nothing once the cells are moved to the origin.
std::string ReadRleComment(std::string_view line, std::string& description) {
    TaggedLine tagged = SplitTag(line);
    if (tagged.tag == 'N' || tagged.tag == 'C' || tagged.tag == 'c') {
        NoteDescription(description, tagged.text);
    } else if (tagged.tag == 'r') {
        return RuleProblem(tagged.text);
    }
    return {};
}

// The characters of RLE runs: counts, the two-state letters and those of the multi-state form
// ("." dead, "A" live), row ends and the end mark.
bool IsRunCharacter(char c) {
    return (c >= '0' && c <= '9') || c == 'b' || c == 'o' || c == '.' || c == 'A' || c == '$' ||
           c == '!' || IsBlankCode(c);
}

// The runs after the header: an optional count, then "b" or "." (dead), "o" or "A" (live), or
// "$" (end of row); "!" ends the pattern, and so does the end of the file when the "!" is
// missing. Blanks and line ends may stand anywhere, and "#" lines between the runs are the
// comments they are before the header. Only two-state Life is read: the other letters of the
// multi-state form are refused.
std::string ReadRleRuns(TextReader& reader, CellWindow& cells, std::string& description) {
    Coordinate x = 0;
    Coordinate y = 0;
    Coordinate count = 0;
    bool counted = false;
    while (!AtEndOfText(reader)) {
        int line = reader.line;
        std::string_view text = ReadTextLineView(reader);
        if (Trim(text).starts_with('#')) {
            std::string reason = ReadRleComment(Trim(text), description);
            if (!reason.empty()) {
                return reason;
            }
            continue;
        }
        for (char c : text) {
            if (c >= '0' && c <= '9') {
                count = std::min(count * 10 + (c - '0'), CoordinateBound);
                counted = true;
                continue;
            }
            if (IsBlankCode(c)) {
                continue;
            }
            if (c == '!') {
                return {};
            }
            Coordinate run = counted ? count : 1;
            if (run == 0) {
                return LineProblem(line, ": run count 0");
            }
            count = 0;
            counted = false;
            switch (c) {
            case 'b':
            case '.':
                x = std::min(x + run, CoordinateBound);
                break;
            case '$':
                x = 0;
                y = std::min(y + run, CoordinateBound);
                break;
            case 'o':
            case 'A':
                AddRun(cells, x, y, run);
                x = std::min(x + run, CoordinateBound);
                break;
            default:
                return BadCharacter(line, c, "b, o, $ or !");
            }
        }
    }
    return {};
}

// RLE lines are filled up to this length and broken between runs, never inside one.
constexpr std::size_t RleLineLength = 70;

struct RleWriter {
    std::string text;
    std::string line;

    void Put(int count, char tag) {
        std::string run = count > 1 ? std::to_string(count) + tag : std::string(1, tag);
        if (line.size() + run.size() > RleLineLength) {
            AddLine(text, line);
            line.clear();
        }
        line += run;
    }
};

} // namespace

bool ReadRleHeader(std::string_view text, std::string_view& rule) {
    bool has_x = false;
    bool has_y = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t comma = std::min(text.find(',', start), text.size());
        std::string_view item = text.substr(start, comma - start);
        std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            return false;
        }
        std::string_view key = Trim(item.substr(0, equals));
        if (SameIgnoringCase(key, "rule")) {
            rule = Trim(text.substr(start + equals + 1));
            return has_x && has_y && !rule.empty();
        }
        Coordinate size = 0;
        bool is_x = SameIgnoringCase(key, "x");
        if ((!is_x && !SameIgnoringCase(key, "y")) ||
            !ReadIntegers(item.substr(equals + 1), {&size, 1}) || size < 0) {
            return false;
        }
        (is_x ? has_x : has_y) = true;
        start = comma + 1;
    }
    return has_x && has_y;
}

bool IsRunLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), IsRunCharacter) &&
           line.find_first_not_of("0123456789 \t") != std::string_view::npos;
}

// RLE: "#" lines and blank lines, the header, then the runs; without a header the runs start
// at the first line that holds only their characters.
std::string ParseRle(TextReader& reader, CellWindow& cells, std::string& description) {
    for (;;) {
        if (AtEndOfText(reader)) {
            return "no RLE header";
        }
        TextReader at_line = reader;
        std::string_view text = Trim(ReadTextLineView(reader));
        if (text.empty()) {
            continue;
        }
        if (text.front() == '#') {
            std::string reason = ReadRleComment(text, description);
            if (!reason.empty()) {
                return reason;
            }
            continue;
        }
        std::string_view rule;
        if (IsRunLine(text)) {
            reader = at_line;
        } else if (!ReadRleHeader(text, rule)) {
            return LineProblem(at_line.line, ": bad RLE header");
        }
        if (!rule.empty()) {
            std::string reason = RuleProblem(rule);
            if (!reason.empty()) {
                return reason;
            }
        }
        return ReadRleRuns(reader, cells, description);
    }
}

std::string FormatRle(const Pattern& pattern) {
    LiveBox box = LiveBoxOf(pattern);
    RleWriter out;
    AddLine(out.text, Tagged("#N", pattern.description));
    AddLine(out.text, "x = " + std::to_string(box.Width()) + ", y = " +
                          std::to_string(box.Height()) + ", rule = " + std::string(LifeRuleText));
    // Dead cells after a row's last live one, and so rows without any, need no run of their
    // own: the row ends ("$") that follow stand for them.
    int row_ends = 0;
    for (int dy = box.top; dy <= box.bottom; ++dy) {
        for (int dx = box.left; dx <= box.right;) {
            bool live = IsLive(pattern, dx, dy);
            int end = dx;
            while (end <= box.right && IsLive(pattern, end, dy) == live) {
                ++end;
            }
            if (live || end <= box.right) {
                if (row_ends > 0) {
                    out.Put(row_ends, '$');
                    row_ends = 0;
                }
                out.Put(end - dx, live ? 'o' : 'b');
            }
            dx = end;
        }
        ++row_ends;
    }
    out.Put(1, '!');
    AddLine(out.text, out.line);
    return out.text;
}
