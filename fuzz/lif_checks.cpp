#include "fuzz/lif_checks.h"

#include <algorithm>

#include "patterns/formats/lif_format.h"
#include "patterns/formats/pattern_formats.h"

namespace {

struct Extent {
    int left = LifColumns;
    int top = LifRows;
    int width = 1; // W and H as the cells give them, at least 1
    int height = 1;
};

Extent CellExtent(const LifPattern& pattern) {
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
    {'5', "FUZZ.LIF",   "#Life 1.05\r\n"},
    {'6', "FUZZ.LIF",   "#Life 1.06\r\n"},
};
// clang-format on

} // namespace

std::string CheckPatternReading(std::string_view name, std::string_view content) {
    LifPattern pattern;
    std::string reason = ParsePatternFile(name, content, pattern);
    PatternFormat format = FormatOf(name, content);
    if (format == PatternFormat::Lif) {
        LifPattern lif;
        if (ParseLif(content, lif) != reason ||
            (reason.empty() &&
             (lif.description != pattern.description || lif.live != pattern.live))) {
            return "a .LIF file reads differently from ParseLif";
        }
    }
    if (!reason.empty()) {
        return reason.size() <= 40 ? "" : "reason longer than 40 characters: " + reason;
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
    bool any = extent.left < LifColumns;
    if (format != PatternFormat::Lif && any && (extent.left != 0 || extent.top != 0)) {
        return "the cells are not moved to the origin";
    }
    // Written out and read again, the pattern must come back unchanged, and its text must be
    // the one the writer gives.
    std::string written = FormatLif(pattern);
    LifPattern again;
    if (!ParseLif(written, again).empty()) {
        return "the written pattern does not read";
    }
    if (again.description != pattern.description || again.live != pattern.live ||
        again.width != pattern.width || again.height != pattern.height) {
        return "the written pattern reads differently";
    }
    if (FormatLif(again) != written) {
        return "writing is not stable";
    }
    return {};
}

std::string CheckFuzzInput(std::string_view input) {
    if (input.empty()) {
        return CheckPatternReading("FUZZ.LIF", input);
    }
    std::string_view rest = input.substr(1);
    for (const FuzzFormat& format : FuzzFormats) {
        if (input.front() == format.key) {
            std::string content(format.first_line);
            content += rest;
            return CheckPatternReading(format.name, content);
        }
    }
    return CheckPatternReading("FUZZ.LIF", rest);
}
