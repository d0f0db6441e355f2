#include "fuzz/lif_checks.h"

#include <algorithm>

#include "patterns/formats/format_choice.h"
#include "patterns/formats/lif_format.h"
#include "platform/dos_text/visible_text.h"

namespace {

struct Extent {
    int left = LifColumns;
    int top = LifRows;
    int width = 1; // W and H as the cells give them, at least 1
    int height = 1;
};

Extent CellExtent(const Pattern& pattern) {
    Extent extent;
    for (int dy = 0; dy < LifRows; ++dy) {
        for (int dx = 0; dx < LifColumns; ++dx) {
            if (IsLive(pattern, dx, dy)) {
                extent.left = std::min(extent.left, dx);
                extent.top = std::min(extent.top, dy);
                extent.width = std::max(extent.width, dx);
                extent.height = std::max(extent.height, dy);
            }
        }
    }
    return extent;
}

// clang-format off
struct FuzzFormat {
    char key;
    std::string_view name;
    std::string_view first_line; // put before the input
};
const FuzzFormat FuzzFormats[] = {
    {'R', "FUZZ.RLE",   ""},
    {'C', "FUZZ.CELLS", ""},
    {'T', "FUZZ.TXT",   ""},
    {'5', "FUZZ.LIF",   "#Life 1.05\r\n"},
    {'6', "FUZZ.LIF",   "#Life 1.06\r\n"},
};
// clang-format on

// The names the write dialog writes each format under, read back by the same name.
constexpr std::string_view WrittenNames[] = {"FUZZ.LIF", "FUZZ.RLE", "FUZZ.CELLS"};

// Blanks and control characters around a description are not kept by the formats that hold it
// in a comment line.
std::string_view Trimmed(std::string_view text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// The pattern moved so that its leftmost live column and topmost live row are offset 0.
Pattern AtOrigin(const Pattern& pattern) {
    Extent extent = CellExtent(pattern);
    Pattern moved;
    moved.description = pattern.description;
    for (int dy = extent.top; dy < LifRows; ++dy) {
        for (int dx = extent.left; dx < LifColumns; ++dx) {
            if (IsLive(pattern, dx, dy)) {
                MarkLive(moved, dx - extent.left, dy - extent.top);
            }
        }
    }
    return moved;
}

// Written in every format the write dialog writes and read back as the read dialog reads that
// name, the pattern must come back: .LIF with its offsets and description as they were, RLE
// and plaintext with the cells at the origin and the description trimmed.
std::string CheckWriting(const Pattern& pattern) {
    for (std::string_view name : WrittenNames) {
        std::string written = FormatPatternFile(name, pattern);
        Pattern again;
        std::string reason = ParsePatternFile(name, written, again);
        if (!reason.empty()) {
            return std::string(name) + ": the written pattern does not read: " + reason;
        }
        bool lif = WrittenFormatOf(name) == PatternFormat::Lif;
        Pattern expected = lif ? pattern : AtOrigin(pattern);
        std::string blanked = BlankedText(pattern.description);
        std::string_view description =
            lif ? std::string_view(pattern.description) : Trimmed(blanked);
        if (again.description != description || again.live != expected.live ||
            again.width != expected.width || again.height != expected.height) {
            return std::string(name) + ": the written pattern reads differently";
        }
    }
    return {};
}

} // namespace

std::string CheckNameCompletion(std::string_view typed) {
    std::string name = CompleteLifName(typed);
    std::string_view kept = typed.substr(0, DosNameLength);
    if (name.size() > DosNameLength || !name.starts_with(kept)) {
        return "the completed name does not begin with the typed one";
    }
    if (kept.find('.') != std::string_view::npos
            ? name != kept
            : !(std::string(kept) + ".LIF").starts_with(name)) {
        return "the completed name is not the typed one with .LIF";
    }
    if (CompleteLifName(name) != name) {
        return "completing a completed name changes it";
    }
    // What the write dialog writes under a name, the read dialog reads in that format.
    if (FormatOf(name, "") != WrittenFormatOf(name)) {
        return "the read dialog reads a written name in another format";
    }
    return {};
}

namespace {

bool SameReading(const std::string& reason, const Pattern& pattern, const std::string& other,
                 const Pattern& other_pattern) {
    return reason == other &&
           (!reason.empty() || (pattern.description == other_pattern.description &&
                                pattern.live == other_pattern.live));
}

// The name's ending is a hint only: where the content shows a format, a name that ends in
// another one reads as a name without an ending does; and a file byte for byte as the .LIF
// writer gives it reads as .LIF under a .LIF name.
std::string CheckContentChoice(std::string_view content) {
    Pattern plain;
    std::string plain_reason = ParsePatternFile("FUZZ", content, plain);
    PatternFormat shown = FormatOf("FUZZ.RLE", content);
    if (shown == FormatOf("FUZZ.CELLS", content)) {
        for (std::string_view name : {"FUZZ.LIF", "FUZZ.RLE", "FUZZ.CELLS"}) {
            Pattern pattern;
            std::string reason = ParsePatternFile(name, content, pattern);
            if (WrittenFormatOf(name) != shown &&
                !SameReading(reason, pattern, plain_reason, plain)) {
                return std::string(name) + ": the name's ending changes what the content shows";
            }
        }
    }
    Pattern lif;
    if (ParseLif(content, lif).empty() && FormatLif(lif) == content &&
        !SameReading({}, lif, plain_reason, plain)) {
        return "a file as the .LIF writer gives it does not read as .LIF";
    }
    return {};
}

} // namespace

std::string CheckPatternReading(std::string_view name, std::string_view content) {
    Pattern pattern;
    std::string reason = ParsePatternFile(name, content, pattern);
    if (VisibleText(reason) != reason) {
        return "control characters in the reason: " + VisibleText(reason);
    }
    if (std::string choice = CheckContentChoice(content); !choice.empty()) {
        return choice;
    }
    if (!reason.empty()) {
        return {};
    }
    if (pattern.description.size() > LifDescriptionLength) {
        return "description longer than 40 characters";
    }
    if (pattern.description.find_first_of("\r\n\x1A") != std::string::npos) {
        return "line end or Ctrl-Z inside the description";
    }
    Extent extent = CellExtent(pattern);
    if (extent.width != pattern.width || extent.height != pattern.height) {
        return "W or H differs from the cells";
    }
    // A file read as the .LIF file it is keeps its cells' offsets; the other formats move them.
    Pattern lif;
    bool read_as_lif = false;
    for (const std::string& text : {std::string(content), BlankedText(content)}) {
        read_as_lif =
            read_as_lif || (ParseLif(text, lif).empty() && SameReading({}, lif, reason, pattern));
    }
    bool any = extent.left < LifColumns;
    if (!read_as_lif && any && (extent.left != 0 || extent.top != 0)) {
        return "the cells are not moved to the origin";
    }
    if (!BoxFits(StartColumn(pattern), StartRow(pattern), pattern)) {
        return "the pattern cannot be placed on the field";
    }
    return CheckWriting(pattern);
}

std::string CheckFuzzInput(std::string_view input) {
    if (input.empty()) {
        return CheckPatternReading("FUZZ.LIF", input);
    }
    std::string_view rest = input.substr(1);
    if (input.front() == 'N') {
        return CheckNameCompletion(rest);
    }
    for (const FuzzFormat& format : FuzzFormats) {
        if (input.front() == format.key) {
            std::string content(format.first_line);
            content += rest;
            return CheckPatternReading(format.name, content);
        }
    }
    return CheckPatternReading("FUZZ.LIF", rest);
}
