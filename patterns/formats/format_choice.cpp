#include "patterns/formats/format_choice.h"

#include <algorithm>
#include <optional>

#include "patterns/formats/lif_format.h"
#include "patterns/formats/plaintext_format.h"
#include "patterns/formats/reading.h"
#include "patterns/formats/rle_format.h"
#include "platform/dos_text/dos_text.h"
#include "platform/dos_text/visible_text.h"

namespace {

// The reader of each public format; none for .LIF, which ParseLif reads.
ParseFormat ParserOf(PatternFormat format) {
    switch (format) {
    case PatternFormat::Rle:
        return ParseRle;
    case PatternFormat::Plaintext:
        return ParsePlaintext;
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
    Pattern lif;
    return ParseLif(content, lif).empty() && FormatLif(lif) == content;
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
        return PatternFormat::Plaintext;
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
        return PatternFormat::Plaintext;
    }
    if (runs && ends_runs) {
        return PatternFormat::Rle;
    }
    return std::nullopt;
}

// Whether a reader's reason says that the text is not in its format; a rule of another Life is
// no fault of the format.
bool IsFormatFault(const std::string& reason) {
    return !reason.empty() && !reason.starts_with("rule ");
}

// The reason with the format it names, where the text is not in it.
std::string NamedProblem(PatternFormat format, const std::string& reason) {
    if (!IsFormatFault(reason)) {
        return reason;
    }
    switch (format) {
    case PatternFormat::Rle:
        return "not an RLE pattern: " + reason;
    case PatternFormat::Plaintext:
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

std::string ParsePatternFile(std::string_view name, std::string_view content, Pattern& pattern) {
    PatternFormat named = WrittenFormatOf(name);
    std::string text = BlankedText(content);
    PatternFormat format = ShownFormat(text).value_or(named);
    // The write dialog writes any description as the first line of a .LIF file, "#Life 1.06"
    // or "x = 3, y = 3" too: a file byte for byte as the .LIF writer gives it is that .LIF
    // file, unless its name, too, says the format its lines show.
    if (format == PatternFormat::Lif || (format != named && IsWrittenLif(content))) {
        // Only a text with a byte-order mark or a no-break space reads otherwise than it is
        // written.
        std::string_view lif = text == content || IsWrittenLif(content) ? content : text;
        return VisibleText(NamedProblem(PatternFormat::Lif, ParseLif(lif, pattern)));
    }
    pattern = Pattern{};
    CellWindow cells;
    TextReader reader = MakeTextReader(text);
    std::string reason = ParserOf(format)(reader, cells, pattern.description);
    if (reason.empty() && cells.too_large) {
        return TooLargeReason(cells.right - cells.left + 1, cells.bottom - cells.top + 1);
    }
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

PatternFormat WrittenFormatOf(std::string_view name) {
    if (HasExtension(name, ".rle")) {
        return PatternFormat::Rle;
    }
    if (HasExtension(name, ".cells")) {
        return PatternFormat::Plaintext;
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

std::string FormatPatternFile(std::string_view name, const Pattern& pattern) {
    switch (WrittenFormatOf(name)) {
    case PatternFormat::Rle:
        return FormatRle(pattern);
    case PatternFormat::Plaintext:
        return FormatPlaintext(pattern);
    default:
        return FormatLif(pattern);
    }
}
