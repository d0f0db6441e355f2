#pragma once
// The public pattern formats that the load dialog reads besides .LIF: RLE (".rle"), plaintext
// (".cells"), Life 1.05 and Life 1.06 (told by their first line). Every parser here has
// ParseLif's contract: pure, bounded, an empty string or a reason of at most 40 characters.
// Unlike .LIF, these formats place cells at any coordinates, negative ones included: the cells
// are moved so that the leftmost live column and the topmost live row become offset 0.

#include <string>
#include <string_view>

#include "patterns/formats/lif_format.h"

enum class PatternFormat { Lif, Rle, Cells, Life105, Life106 };

// The reason for a pattern that needs more than the format's 160 columns or 99 rows; the load
// dialog gives the same reason for a pattern whose box does not fit the field.
constexpr std::string_view TooLargeReason = "pattern too large for the field";

// A first line "#Life 1.05" or "#Life 1.06" (trailing blanks aside) decides, whatever the name;
// else a name ending in ".rle" or ".cells", in any letter case; else .LIF.
PatternFormat FormatOf(std::string_view name, std::string_view content);

// Reads the file's text by FormatOf: .LIF exactly as ParseLif does, the others as above.
std::string ParsePatternFile(std::string_view name, std::string_view content, LifPattern& pattern);

// Empty when `rule` is Conway's Life, B3/S23, in any of the usual notations: "B3/S23" and
// "S23/B3" in either letter case, with or without the slash, digits in any order, or the
// survival/birth digits "23/3", or the name "Life"; blanks are ignored. Else the reason,
// "rule B36/S23 is not Life".
std::string RuleProblem(std::string_view rule);
