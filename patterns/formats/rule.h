#pragma once
// The rule a pattern file names: only Conway's Life is read, and it is the rule written.

#include <string>
#include <string_view>

// The rule as the writers give it.
constexpr std::string_view LifeRuleText = "B3/S23";

// Empty when `rule` is Conway's Life, B3/S23, in any of the usual notations: "B3/S23" and
// "S23/B3" in either letter case, with or without the slash, digits in any order, or the
// survival/birth digits "23/3", or the name "Life"; blanks are ignored. Else the reason, with
// the rule whole: "rule B36/S23 is not Life", "rule B3/S23:T72,48 is a bounded grid".
std::string RuleProblem(std::string_view rule);
