#include "fuzz/lif_checks.h"

#include <algorithm>

#include "patterns/lif_format.h"

namespace {

// W and H as the cells give them, at least 1.
bool ExtentMatchesCells(const LifPattern& pattern) {
    int width = 1;
    int height = 1;
    for (int dy = 0; dy < LifRows; ++dy) {
        for (int dx = 0; dx < LifColumns; ++dx) {
            if (IsLive(pattern, dx, dy)) {
                width = std::max(width, dx);
                height = std::max(height, dy);
            }
        }
    }
    return width == pattern.width && height == pattern.height;
}

} // namespace

std::string CheckLifReading(std::string_view content) {
    LifPattern pattern;
    std::string reason = ParseLif(content, pattern);
    if (!reason.empty()) {
        return reason.size() <= 40 ? "" : "reason longer than 40 characters: " + reason;
    }
    if (pattern.description.size() > LifDescriptionLength) {
        return "description longer than 40 characters";
    }
    if (pattern.description.find_first_of("\r\n\x1A") != std::string::npos) {
        return "line end or Ctrl-Z inside the description";
    }
    if (!ExtentMatchesCells(pattern)) {
        return "W or H differs from the cells";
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
