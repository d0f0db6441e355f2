#include "patterns/formats/pattern_formats.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/dos_text/dos_text.h"

namespace {

using Coordinate = std::int64_t;

// Run counts beyond this are held at it, so that no hostile count can overflow a coordinate;
// a run that long makes any pattern with live cells on both sides of it too large anyway.
constexpr Coordinate MaxRunCount = 1000000;

// Coordinates are read up to this size, far beyond any pattern's place, so that the distance
// of any two of them still fits a Coordinate.
constexpr Coordinate CoordinateBound = 1000000000000000;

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

// True when `text` holds exactly as many integers as `values`, blanks between them.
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

// Two coordinates that reach the bound could stand for places far apart: they are refused
// rather than read as one.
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

// One row of a picture format, starting at (x, y): `dead` and the `live` characters; blanks
// before the row are dead cells, as an indented picture shows them, and blanks at its end are
// ignored; the cells right of a short row are dead.
std::string ReadPictureRow(std::string_view row, char dead, std::string_view live,
                           std::string_view expected, int line, Coordinate x, Coordinate y,
                           CellSet& cells) {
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

using ParseFormat = std::string (*)(TextReader& reader, CellSet& cells, std::string& description);

// Plaintext: "!" lines are comments, the first "!Name:" gives the description; every other
// line is a row of "." (dead) and "O", "o" or "*" (live), an empty line a dead row.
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
        std::string reason = ReadPictureRow(text, '.', "Oo*", ". or O", line, 0, y, cells);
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

// "x = 3, y = 3, rule = B3/S23", the keys in any letter case: x and y are required, the rule
// may follow as the last item and holds commas of its own in some notations (a bounded grid's
// "B3/S23:T160,100"). The sizes are checked but not used: the cells give the extent, and a
// wrong header loses nothing.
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
std::string ReadRleRuns(TextReader& reader, CellSet& cells, std::string& description) {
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
            case '.':
                x += run;
                break;
            case '$':
                x = 0;
                y += run;
                break;
            case 'o':
            case 'A':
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

// A line of nothing but the characters of runs, at least one of them neither a digit nor a
// blank.
bool IsRunLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), IsRunCharacter) &&
           line.find_first_not_of("0123456789 \t") != std::string_view::npos;
}

// RLE: "#" lines and blank lines, the header, then the runs; without a header the runs start
// at the first line that holds only their characters.
std::string ParseRle(TextReader& reader, CellSet& cells, std::string& description) {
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

// Moves past the blank lines before a text's first line that holds something, and returns
// that line.
std::string_view ReadFirstLine(TextReader& reader) {
    std::string_view line;
    while (!AtEndOfText(reader) && Trim(line = ReadTextLineView(reader)).empty()) {
    }
    return line;
}

// Life 1.05 and 1.06 after their first line: "#D" lines offer the description, "#N" stands for
// Life's own rule, "#R" names a rule in the survival/birth digits; other "#" lines are
// comments. Life 1.05 then has "#P x y" blocks of rows of "." and "*", each row one below the
// last, all blocks placed from one common origin (rows before the first "#P" start at 0 0);
// Life 1.06 has one "x y" line per live cell, blank lines aside. Without its first line, as it
// is often copied, Life 1.06 starts with a cell line.
std::string ParseLifeLines(TextReader& reader, CellSet& cells, std::string& description,
                           bool blocks) {
    TextReader at_first = reader;
    if (!ReadFirstLine(reader).starts_with("#Life")) {
        reader = at_first;
    }
    Coordinate block_x = 0;
    Coordinate row_y = 0;
    while (!AtEndOfText(reader)) {
        int line = reader.line;
        std::string_view text = TrimEnd(ReadTextLineView(reader));
        std::string reason;
        Coordinate at[2] = {0, 0};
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
        } else if (!Trim(text).empty()) {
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

// Rule names are shown whole up to this length: no notation's names come near it.
constexpr std::size_t ShownRuleLength = 100;

// The rule as a reason shows it: blanks at its ends dropped, an endless one cut.
std::string ShownRule(std::string_view rule) {
    rule = Trim(rule);
    return rule.size() <= ShownRuleLength ? std::string(rule)
                                          : std::string(rule.substr(0, ShownRuleLength)) + "...";
}

// Life's counts as a rule without blanks gives them.
bool IsLifeRule(std::string_view compact) {
    unsigned birth = 0;
    unsigned survival = 0;
    return SameIgnoringCase(compact, "Life") ||
           (ReadRule(compact, birth, survival) && birth == LifeBirth && survival == LifeSurvival);
}

// What a text's lines show of its format, blank lines aside: the first line of Life 1.05 or
// 1.06; an RLE header after "#" lines; a first line holding two integers, as Life 1.06 is
// copied without its first line; a plaintext "!" comment first, or rows of "." and "O" only;
// RLE runs ending in "!" after "#" lines. Nothing when the lines show none of these, as in
// .LIF, whose first line is any text.
std::optional<PatternFormat> ShownFormat(std::string_view text) {
    TextReader reader = MakeTextReader(text);
    Coordinate at[2] = {0, 0};
    if (ReadIntegers(ReadTextLineView(reader), at)) {
        return PatternFormat::Life106;
    }
    reader = MakeTextReader(text);
    std::string_view first = Trim(ReadFirstLine(reader));
    if (first == "#Life 1.05") {
        return PatternFormat::Life105;
    }
    if (first == "#Life 1.06") {
        return PatternFormat::Life106;
    }
    if (first.starts_with('!')) {
        return PatternFormat::Cells;
    }
    bool pictures = !first.starts_with('#');
    bool runs = true;
    bool ends_runs = false;
    bool after_comments = false;
    for (std::string_view line = first;; line = Trim(ReadTextLineView(reader))) {
        bool leading_comment = !after_comments && line.starts_with('#');
        if (!leading_comment && !line.empty()) {
            std::string_view rule;
            if (!after_comments && ReadRleHeader(line, rule)) {
                return PatternFormat::Rle;
            }
            after_comments = true;
            pictures = pictures && line.find_first_not_of(".Oo* ") == std::string_view::npos;
            runs = runs && IsRunLine(line);
            ends_runs = ends_runs || line.find('!') != std::string_view::npos;
        }
        // .LIF cell lines are neither rows nor runs: one of them settles it.
        if (AtEndOfText(reader) || (after_comments && !pictures && !runs)) {
            break;
        }
    }
    if (!after_comments) {
        return std::nullopt;
    }
    if (pictures) {
        return PatternFormat::Cells;
    }
    if (runs && ends_runs) {
        return PatternFormat::Rle;
    }
    return std::nullopt;
}

// Whether a reader's reason says that the text is not in its format; a rule of another Life or
// a pattern too large are no fault of the format.
bool IsFormatFault(const std::string& reason) {
    return !reason.empty() && reason != TooLargeReason && !reason.starts_with("rule ");
}

// The reason with the format it names, where the text is not in it.
std::string NamedProblem(PatternFormat format, const std::string& reason) {
    if (!IsFormatFault(reason)) {
        return reason;
    }
    switch (format) {
    case PatternFormat::Rle:
        return "not an RLE pattern: " + reason;
    case PatternFormat::Cells:
        return "not a plaintext pattern: " + reason;
    case PatternFormat::Life105:
        return "not a Life 1.05 pattern: " + reason;
    case PatternFormat::Life106:
        return "not a Life 1.06 pattern: " + reason;
    case PatternFormat::Lif:
        break;
    }
    return "not a .LIF pattern: " + reason;
}

// The length of the UTF-8 sequence at the start of `text` that encodes a character that is no
// control character; 0 when there is none.
std::size_t PrintableSequence(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned lead = byte(0);
    if (lead >= 0x20 && lead < 0x7F) {
        return 1;
    }
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || text.size() < length) {
        return 0;
    }
    // The second byte's range rules out overlong forms, surrogates and code points past 10FFFFh.
    unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    // U+0080 to U+009F are control characters too, which some terminals obey.
    return lead == 0xC2 && byte(1) < 0xA0 ? 0 : length;
}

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

std::string BlankedText(std::string_view content) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    constexpr std::string_view NoBreakSpace = "\xC2\xA0";
    if (content.starts_with(ByteOrderMark)) {
        content.remove_prefix(ByteOrderMark.size());
    }
    std::string text;
    if (content.find(ByteOrderMark.front()) == std::string_view::npos &&
        content.find(NoBreakSpace.front()) == std::string_view::npos) {
        return text.assign(content);
    }
    text.reserve(content.size());
    while (!content.empty()) {
        std::size_t skip = content.starts_with(ByteOrderMark)  ? ByteOrderMark.size()
                           : content.starts_with(NoBreakSpace) ? NoBreakSpace.size()
                                                               : 0;
        text += skip != 0 ? ' ' : content.front();
        content.remove_prefix(std::max<std::size_t>(skip, 1));
    }
    return text;
}

PatternFormat FormatOf(std::string_view name, std::string_view content) {
    return ShownFormat(BlankedText(content)).value_or(WrittenFormatOf(name));
}

std::string ParsePatternFile(std::string_view name, std::string_view content, LifPattern& pattern) {
    PatternFormat named = WrittenFormatOf(name);
    std::string text = BlankedText(content);
    PatternFormat format = ShownFormat(text).value_or(named);
    // The save dialog writes any description as the first line of a .LIF file, "#Life 1.06"
    // or "x = 3, y = 3" too: a file byte for byte as the .LIF writer gives it is that .LIF
    // file, unless its name, too, says the format its lines show.
    if (format == PatternFormat::Lif || (format != named && IsWrittenLif(content))) {
        // Only a text with a byte-order mark or a no-break space reads otherwise than it is
        // written.
        std::string_view lif = text == content || IsWrittenLif(content) ? content : text;
        return VisibleText(NamedProblem(PatternFormat::Lif, ParseLif(lif, pattern)));
    }
    pattern = LifPattern{};
    CellSet cells;
    TextReader reader = MakeTextReader(text);
    std::string reason = ParserOf(format)(reader, cells, pattern.description);
    if (reason.empty()) {
        MoveToOrigin(cells, pattern);
        return reason;
    }
    // A .LIF file by hand whose description only looks like another format: its cell lines are
    // no lines of the other formats but Life 1.06, where the lenient .LIF reading would take a
    // broken file (three numbers on a line) for a .LIF one: that reason stands. Without a cell
    // line, any text of one line would be a .LIF file.
    if (format != PatternFormat::Life106 && IsFormatFault(reason) &&
        ParseLif(text, pattern).empty() && pattern.live.any()) {
        return {};
    }
    return VisibleText(NamedProblem(format, reason));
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
    // "B3/S23:T72,48": the counts, then the grid they run on, of its own size and edges.
    std::size_t grid = compact.find(':');
    if (IsLifeRule(std::string_view(compact).substr(0, grid))) {
        return grid == std::string::npos ? std::string()
                                         : "rule " + ShownRule(rule) + " is a bounded grid";
    }
    return "rule " + ShownRule(rule) + " is not Life";
}

std::string VisibleText(std::string_view text) {
    std::string visible;
    while (!text.empty()) {
        std::size_t length = PrintableSequence(text);
        visible += length == 0 ? std::string_view("?") : text.substr(0, length);
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return visible;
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

std::string CutNameProblem(std::string_view typed) {
    for (std::string_view extension : {".rle", ".cells"}) {
        if (HasExtension(typed, extension) && !HasExtension(CompleteLifName(typed), extension)) {
            return "name too long for " + std::string(extension) + ": at most " +
                   std::to_string(DosNameLength) + " characters";
        }
    }
    return {};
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
