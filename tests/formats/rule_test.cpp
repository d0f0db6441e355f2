// The rules a pattern file may name: Life in every notation, and the reasons for the rest.

#include <gtest/gtest.h>

#include "patterns/formats/rule.h"
#include "tests/support/format_cases.h"

using namespace format_test;

namespace {

// Passes rule texts to RuleProblem and compares the reason it returns, where an empty reason means
// the rule is accepted. Life must be known by name, by B and S in either order and letter case,
// and by bare digits. Anything else gets one of three answers: not Life, a bounded grid, or
// missing.
TEST(RuleProblem, OnlyLifeRulesAreAccepted) {
    struct Case {
        // In bare digits the survival counts come first, so 23/3 is Life and 3/23 is not, while
        // the order within a group is free, as in 32/3.
        const char* rule;
        // The rule is quoted as it was typed, with its letter case. The rule itself is judged
        // before the grid: B36/S23:T72,48 is reported as not Life, though it names a grid too.
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"B3/S23",                         ""},
        {"b3/s23",                         ""},
        {"B3S23",                          ""},
        {"S23/B3",                         ""},
        {"s32/b3",                         ""},
        {"23/3",                           ""},
        {"32/3",                           ""},
        {" B3 / S23 \t",                   ""},
        {"Life",                           ""},
        {"life",                           ""},
        {"LIFE",                           ""},
        {"B36/S23",                        "rule B36/S23 is not Life"},
        {"3/23",                           "rule 3/23 is not Life"},
        {"23/36",                          "rule 23/36 is not Life"},
        {"B3/S239",                        "rule B3/S239 is not Life"},
        {"B3/B3",                          "rule B3/B3 is not Life"},
        {"B3",                             "rule B3 is not Life"},
        {"23",                             "rule 23 is not Life"},
        {"B3/S23:T160,100",                "rule B3/S23:T160,100 is a bounded grid"},
        {"B3/S23:T72,48",                  "rule B3/S23:T72,48 is a bounded grid"},
        {"b3/s23:P10,10",                  "rule b3/s23:P10,10 is a bounded grid"},
        {"B36/S23:T72,48",                 "rule B36/S23:T72,48 is not Life"},
        {"HighLife",                       "rule HighLife is not Life"},
        {"B012345678/S012345678/extra",    "rule B012345678/S012345678/extra is not Life"},
        {"",                               "rule missing"},
        {" \t",                            "rule missing"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(RuleProblem(c.rule), c.reason) << '"' << c.rule << '"';
    }
}

} // namespace
