#include "patterns/formats/pattern_formats.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <span>

#include "platform/dos_text/dos_text.h"

namespace {

using Coordinate = std::int64_t;

// Run counts beyond this are held at it, so that no hostile count can overflow a coordinate;
// a run that long makes any pattern with live cells on both sides of it too large anyway.
constexpr Coordinate MaxRunCount = 1000000;

// Every set of cells that fits the format's extent lies within this window around the first
// live cell, which stands at the window's middle cell (LifColumns - 1, LifRows - 1); so the
// cells can be kept before their top-left corner is known, in fixed memory.
constexpr int WindowColumns = 2 * LifColumns - 1;
constexpr int WindowRows = 2 * LifRows - 1;

struct CellSet {
    bool any = false;
    Coordinate first_x = 0;
    Coordinate first_y = 0;
    Coordinate left = 0;
    Coordinate right = 0;
    Coordinate top = 0;
    Coordinate bottom = 0;
    std::bitset<WindowColumns * WindowRows> live; // bit wy * WindowColumns + wx
};

std::size_t WindowBit(const CellSet& cells, Coordinate x, Coordinate y) {
    Coordinate wx = x - cells.first_x + (LifColumns - 1);
    Coordinate wy = y - cells.first_y + (LifRows - 1);
    return static_cast<std::size_t>(wy * WindowColumns + wx);
}

// Adds a live cell; false, adding nothing, once the cells would need more than the format's
// columns or rows. Readers stop there, so a hostile file costs no more than a fitting one.
bool AddCell(CellSet& cells, Coordinate x, Coordinate y) {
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

// The cells as offsets from their bounding box's top-left corner.
void MoveToOrigin(const CellSet& cells, LifPattern& pattern) {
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

// The first text with something in it that a format offers as the description wins.
void NoteDescription(std::string& description, std::string_view text) {
    if (description.empty()) {
        description = Trim(text).substr(0, LifDescriptionLength);
    }
}

// A "#X text" line of the formats that have them: the letter after "#" and the text after it.
struct TaggedLine {
    char tag;
    std::string_view text;
};

TaggedLine SplitTag(std::string_view line) {
    if (line.size() < 2) {
        return {' ', {}};
    }
    return {line[1], line.substr(2)};
}

// True when `text` holds exactly as many integers as `values`, each read as the numbers of a
// .LIF cell line are read.
bool ReadIntegers(std::string_view text, std::span<long> values) {
    TextReader reader = MakeTextReader(text);
    for (long& value : values) {
        if (SkipToEndOfText(reader) || !ReadTextInteger(reader, value)) {
            return false;
        }
    }
    return SkipToEndOfText(reader);
}

// The integer reader holds larger values at its bound, where cells far apart would fall on one
// place: a coordinate that reaches the bound is refused rather than read as another.
std::string CoordinateProblem(int line, std::span<const long> values) {
    for (long value : values) {
        if (value <= -TextIntegerBound || value >= TextIntegerBound) {
            return LineProblem(line, ": coordinate out of range");
        }
    }
    return {};
}

std::string BadCharacter(int line, char c, std::string_view expected) {
    return LineProblem(line, ": '" + std::string(1, c) + "' is not " + std::string(expected));
}

// One row of a picture format, starting at (x, y): `dead` and the `live` characters, blanks at
// the end ignored, the cells right of a short row dead.
std::string ReadPictureRow(std::string_view row, char dead, std::string_view live,
                           std::string_view expected, int line, Coordinate x, Coordinate y,
                           CellSet& cells) {
    row = TrimEnd(row);
    for (std::size_t i = 0; i < row.size(); ++i) {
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

using ParseFormat = std::string (*)(TextReader& reader, CellSet& cells, std::string& description);

// Plaintext: "!" lines are comments, the first "!Name:" gives the description; every other
// line is a row of "." (dead) and "O" or "*" (live), an empty line a dead row.
std::string ParseCells(TextReader& reader, CellSet& cells, std::string& description) {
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
        std::string reason = ReadPictureRow(text, '.', "O*", ". or O", line, 0, y, cells);
        if (!reason.empty()) {
            return reason;
        }
        ++y;
    }
    return {};
}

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

// "x = 3, y = 3, rule = B3/S23": x and y are required, the rule may follow as the last item
// and holds commas of its own in some notations (a bounded grid's "B3/S23:T160,100"). The
// sizes are checked but not used: the cells give the extent, and a wrong header loses nothing.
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
        if (key == "rule") {
            rule = Trim(text.substr(start + equals + 1));
            return has_x && has_y && !rule.empty();
        }
        long size = 0;
        if ((key != "x" && key != "y") || !ReadIntegers(item.substr(equals + 1), {&size, 1}) ||
            size < 0) {
            return false;
        }
        (key == "x" ? has_x : has_y) = true;
        start = comma + 1;
    }
    return has_x && has_y;
}

// The runs after the header: an optional count, then "b" (dead), "o" (live) or "$" (end of
// row); "!" ends the pattern, and so does the end of the file when the "!" is missing. Blanks
// and line ends may stand anywhere. Only two-state Life is read: the other letters of the
// multi-state notation are refused.
std::string ReadRleRuns(TextReader& reader, CellSet& cells) {
    Coordinate x = 0;
    Coordinate y = 0;
    Coordinate count = 0;
    bool counted = false;
    while (!AtEndOfText(reader)) {
        int line = reader.line;
        for (char c : ReadTextLineView(reader)) {
            if (c >= '0' && c <= '9') {
                count = std::min(count * 10 + (c - '0'), MaxRunCount);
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
                x += run;
                break;
            case '$':
                x = 0;
                y += run;
                break;
            case 'o':
                for (Coordinate end = x + run; x < end; ++x) {
                    if (!AddCell(cells, x, y)) {
                        return std::string(TooLargeReason);
                    }
                }
                break;
            default:
                return BadCharacter(line, c, "b, o, $ or !");
            }
        }
    }
    return {};
}

// RLE: "#" lines and blank lines, the header, then the runs.
std::string ParseRle(TextReader& reader, CellSet& cells, std::string& description) {
    for (;;) {
        if (AtEndOfText(reader)) {
            return "no RLE header";
        }
        int line = reader.line;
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
        if (!ReadRleHeader(text, rule)) {
            return LineProblem(line, ": bad RLE header");
        }
        if (!rule.empty()) {
            std::string reason = RuleProblem(rule);
            if (!reason.empty()) {
                return reason;
            }
        }
        return ReadRleRuns(reader, cells);
    }
}

// Life 1.05 and 1.06 after their first line: "#D" lines offer the description, "#N" stands for
// Life's own rule, "#R" names a rule in the survival/birth digits; other "#" lines are
// comments. Life 1.05 then has "#P x y" blocks of rows of "." and "*", each row one below the
// last, all blocks placed from one common origin (rows before the first "#P" start at 0 0);
// Life 1.06 has one "x y" line per live cell, blank lines aside.
std::string ParseLifeLines(TextReader& reader, CellSet& cells, std::string& description,
                           bool blocks) {
    ReadTextLineView(reader);
    Coordinate block_x = 0;
    Coordinate row_y = 0;
    while (!AtEndOfText(reader)) {
        int line = reader.line;
        std::string_view text = TrimEnd(ReadTextLineView(reader));
        std::string reason;
        long at[2] = {0, 0};
        if (text.starts_with('#')) {
            TaggedLine tagged = SplitTag(text);
            if (tagged.tag == 'D') {
                NoteDescription(description, tagged.text);
            } else if (tagged.tag == 'R') {
                reason = RuleProblem(tagged.text);
            } else if (tagged.tag == 'P' && blocks) {
                // A "#P" without coordinates is read as "#P 0 0", as other Life programs do.
                if (!Trim(tagged.text).empty() && !ReadIntegers(tagged.text, at)) {
                    return LineProblem(line, ": bad #P line");
                }
                reason = CoordinateProblem(line, at);
                block_x = at[0];
                row_y = at[1];
            }
        } else if (blocks) {
            reason = ReadPictureRow(text, '.', "*", ". or *", line, block_x, row_y, cells);
            ++row_y;
        } else if (!text.empty()) {
            if (!ReadIntegers(text, at)) {
                return LineProblem(line, NotCellLine);
            }
            reason = CoordinateProblem(line, at);
            if (reason.empty() && !AddCell(cells, at[0], at[1])) {
                return std::string(TooLargeReason);
            }
        }
        if (!reason.empty()) {
            return reason;
        }
    }
    return {};
}

std::string ParseLife105(TextReader& reader, CellSet& cells, std::string& description) {
    return ParseLifeLines(reader, cells, description, true);
}

std::string ParseLife106(TextReader& reader, CellSet& cells, std::string& description) {
    return ParseLifeLines(reader, cells, description, false);
}

// The reader of each public format; none for .LIF, which ParseLif reads.
ParseFormat ParserOf(PatternFormat format) {
    switch (format) {
    case PatternFormat::Rle:
        return ParseRle;
    case PatternFormat::Cells:
        return ParseCells;
    case PatternFormat::Life105:
        return ParseLife105;
    case PatternFormat::Life106:
        return ParseLife106;
    case PatternFormat::Lif:
        break;
    }
    return nullptr;
}

// .LIF text exactly as the .LIF writer gives it for what it holds.
bool IsWrittenLif(std::string_view content) {
    LifPattern lif;
    return ParseLif(content, lif).empty() && FormatLif(lif) == content;
}

// Neighbour counts as a set: bit n stands for n live neighbours.
constexpr unsigned LifeBirth = 1u << 3;
constexpr unsigned LifeSurvival = 1u << 2 | 1u << 3;

void ReadCounts(std::string_view& text, unsigned& counts) {
    while (!text.empty() && text.front() >= '0' && text.front() <= '8') {
        counts |= 1u << (text.front() - '0');
        text.remove_prefix(1);
    }
}

// A rule without blanks as its birth and survival counts; false when it is in no notation.
bool ReadRule(std::string_view text, unsigned& birth, unsigned& survival) {
    if (text.front() != 'B' && text.front() != 'b' && text.front() != 'S' && text.front() != 's') {
        ReadCounts(text, survival);
        if (text.empty() || text.front() != '/') {
            return false;
        }
        text.remove_prefix(1);
        ReadCounts(text, birth);
        return text.empty();
    }
    // Each group carries its own letter, so either may come first.
    bool has_birth = false;
    bool has_survival = false;
    while (!text.empty()) {
        char letter = text.front();
        text.remove_prefix(1);
        bool is_birth = letter == 'B' || letter == 'b';
        if (!is_birth && letter != 'S' && letter != 's') {
            return false;
        }
        bool& seen = is_birth ? has_birth : has_survival;
        if (seen) {
            return false;
        }
        seen = true;
        ReadCounts(text, is_birth ? birth : survival);
        if (!text.empty() && text.front() == '/') {
            text.remove_prefix(1);
        }
    }
    return has_birth && has_survival;
}

// "rule " and " is not Life" leave this much of a reason's 40 characters to the rule.
constexpr std::size_t ShownRuleLength = 23;

// The smallest box around the live cells, in offsets; no cell gives an empty box.
struct LiveBox {
    int left = LifColumns;
    int top = LifRows;
    int right = -1;
    int bottom = -1;

    int Width() const { return right < left ? 0 : right - left + 1; }
    int Height() const { return bottom < top ? 0 : bottom - top + 1; }
};

LiveBox LiveBoxOf(const LifPattern& pattern) {
    LiveBox box;
    for (int dy = 0; dy <= pattern.height; ++dy) {
        for (int dx = 0; dx <= pattern.width; ++dx) {
            if (IsLive(pattern, dx, dy)) {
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

// A comment line of a written file: the tag, then a blank and the text when there is one.
std::string Tagged(std::string_view tag, std::string_view text) {
    std::string line(tag);
    if (!text.empty()) {
        line += ' ';
        line += text;
    }
    return line;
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

PatternFormat FormatOf(std::string_view name, std::string_view content) {
    TextReader reader = MakeTextReader(content);
    std::string_view first = TrimEnd(ReadTextLineView(reader));
    if (first == "#Life 1.05") {
        return PatternFormat::Life105;
    }
    if (first == "#Life 1.06") {
        return PatternFormat::Life106;
    }
    return WrittenFormatOf(name);
}

std::string ParsePatternFile(std::string_view name, std::string_view content, LifPattern& pattern) {
    PatternFormat format = FormatOf(name, content);
    ParseFormat parse = ParserOf(format);
    bool names_life_format = format == PatternFormat::Life105 || format == PatternFormat::Life106;
    // The save dialog writes "#Life 1.05" or "#Life 1.06" as the first line of a .LIF file whose
    // description the user typed so. Such a file, byte for byte as the .LIF writer gives it, is
    // that .LIF file even where its cell lines would also read as Life 1.06 (which would move
    // them to the origin and drop the description).
    if (parse == nullptr || (names_life_format && IsWrittenLif(content))) {
        return ParseLif(content, pattern);
    }
    pattern = LifPattern{};
    CellSet cells;
    TextReader reader = MakeTextReader(content);
    std::string reason = parse(reader, cells, pattern.description);
    if (reason.empty()) {
        MoveToOrigin(cells, pattern);
        return reason;
    }
    // Written by hand: rows of Life 1.05 never read as .LIF cell lines, so a file that reads
    // only as .LIF is one. Life 1.06 lines are .LIF's own, and the lenient .LIF reading would
    // take a broken Life 1.06 file (three numbers on a line) for a .LIF one: its reason stands.
    if (format == PatternFormat::Life105 && ParseLif(content, pattern).empty()) {
        return {};
    }
    return reason;
}

std::string RuleProblem(std::string_view rule) {
    std::string compact;
    for (char c : rule) {
        if (!IsBlankCode(c)) {
            compact += c;
        }
    }
    if (compact.empty()) {
        return "rule missing";
    }
    if (SameIgnoringCase(compact, "Life")) {
        return {};
    }
    unsigned birth = 0;
    unsigned survival = 0;
    if (ReadRule(compact, birth, survival) && birth == LifeBirth && survival == LifeSurvival) {
        return {};
    }
    return "rule " + std::string(Trim(rule).substr(0, ShownRuleLength)) + " is not Life";
}

PatternFormat WrittenFormatOf(std::string_view name) {
    if (HasExtension(name, ".rle")) {
        return PatternFormat::Rle;
    }
    if (HasExtension(name, ".cells")) {
        return PatternFormat::Cells;
    }
    return PatternFormat::Lif;
}

std::string FormatRle(const LifPattern& pattern) {
    LiveBox box = LiveBoxOf(pattern);
    RleWriter out;
    AddLine(out.text, Tagged("#N", pattern.description));
    AddLine(out.text, "x = " + std::to_string(box.Width()) +
                          ", y = " + std::to_string(box.Height()) + ", rule = B3/S23");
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

std::string FormatPlaintext(const LifPattern& pattern) {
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

std::string FormatPatternFile(std::string_view name, const LifPattern& pattern) {
    switch (WrittenFormatOf(name)) {
    case PatternFormat::Rle:
        return FormatRle(pattern);
    case PatternFormat::Cells:
        return FormatPlaintext(pattern);
    default:
        return FormatLif(pattern);
    }
}
