#pragma once
// The public pattern formats that the load dialog reads besides .LIF: RLE (".rle"), plaintext
// (".cells"), Life 1.05 and Life 1.06 (told by their first line); and the two of them that the
// save dialog writes, RLE and plaintext. Every parser here has ParseLif's contract: pure,
// bounded, an empty string or a reason of at most 40 characters.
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

// Reads the file's text by FormatOf: .LIF exactly as ParseLif does, the others as above. A file
// whose first line names Life 1.05 or 1.06 is read as .LIF, that line its description, when it
// is exactly the text the .LIF writer gives for what it holds read so; and a file that names
// Life 1.05, does not read so but reads as .LIF, is .LIF as well.
std::string ParsePatternFile(std::string_view name, std::string_view content, LifPattern& pattern);

// Empty when `rule` is Conway's Life, B3/S23, in any of the usual notations: "B3/S23" and
// "S23/B3" in either letter case, with or without the slash, digits in any order, or the
// survival/birth digits "23/3", or the name "Life"; blanks are ignored. Else the reason,
// "rule B36/S23 is not Life".
std::string RuleProblem(std::string_view rule);

// The format a saved file is written in: a name ending in ".rle" or ".cells", in any letter
// case, gives RLE or plaintext; every other name .LIF.
PatternFormat WrittenFormatOf(std::string_view name);

// RLE as other Life programs write it, lines ended by CR LF: "#N" and the description (the
// tag alone when it is empty), the header "x = W, y = H, rule = B3/S23" giving the size of the
// live cells' bounding box, then the runs of that box, at most 70 characters a line, and "!".
// An empty pattern is "x = 0, y = 0" and "!".
std::string FormatRle(const LifPattern& pattern);

// Plaintext: "!Name:" and the description (the tag alone when it is empty), then every row of
// the live cells' bounding box in full, "." dead and "O" live; lines ended by CR LF.
std::string FormatPlaintext(const LifPattern& pattern);

// The file's text in the format WrittenFormatOf gives for `name`.
std::string FormatPatternFile(std::string_view name, const LifPattern& pattern);
