#include "patterns/formats/rule.h"

#include "patterns/formats/reading.h"
#include "platform/dos_text/dos_text.h"

namespace {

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

} // namespace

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
