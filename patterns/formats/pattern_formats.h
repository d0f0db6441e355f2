#pragma once
// The public pattern formats that the load dialog reads besides .LIF, told by their content:
// RLE, plaintext, Life 1.05 and Life 1.06; and the two of them that the save dialog writes, RLE
// and plaintext. Every parser here is pure and bounded, and gives an empty string or a reason.
// Unlike .LIF, these formats place cells at any coordinates, negative ones included: the cells
// are moved so that the leftmost live column and the topmost live row become offset 0.

#include <string>
#include <string_view>

#include "patterns/formats/lif_format.h"

enum class PatternFormat { Lif, Rle, Cells, Life105, Life106 };

// The reason for a pattern that needs more than the format's 160 columns or 99 rows; the load
// dialog gives the same reason for a pattern whose box does not fit the field.
constexpr std::string_view TooLargeReason = "pattern too large for the field";

// The text as the readers take it: a UTF-8 byte-order mark at its start dropped, and one
// elsewhere or a no-break space (U+00A0, which browsers put into copied text) made a blank.
std::string BlankedText(std::string_view content);

// The format the file's lines show, blank lines aside: "#Life 1.05" or "#Life 1.06" first;
// an RLE header ("x = 3, y = 3", any letter case) after "#" lines, or only RLE runs ending in
// "!"; plaintext, a "!" line first or rows of ".", "O", "o" and "*" only; Life 1.06 without
// its first line, a first line of two integers. Where the lines show none of these, the
// name's ending: ".rle" or ".cells" in any letter case, else .LIF.
PatternFormat FormatOf(std::string_view name, std::string_view content);

// Reads the file's text in the format FormatOf gives, .LIF as ParseLif does. A file that is
// byte for byte what the .LIF writer gives is .LIF, whatever its first line shows, unless the
// name's ending says that format as well; a file that is not in the format its lines show but
// reads as .LIF with a cell (a description that looks like another format) is .LIF too, but
// for Life 1.06.
// The reason names the format tried ("not an RLE pattern: line 2: bad RLE header"), but for a
// rule other than Life's and a pattern too large; its control characters and bytes that are no
// UTF-8 are shown as "?".
std::string ParsePatternFile(std::string_view name, std::string_view content, LifPattern& pattern);

// Empty when `rule` is Conway's Life, B3/S23, in any of the usual notations: "B3/S23" and
// "S23/B3" in either letter case, with or without the slash, digits in any order, or the
// survival/birth digits "23/3", or the name "Life"; blanks are ignored. Else the reason, with
// the rule whole: "rule B36/S23 is not Life", "rule B3/S23:T72,48 is a bounded grid".
std::string RuleProblem(std::string_view rule);

// The text with each character that would act on a terminal or the screen rather than show
// (codes below 20h, 7Fh, U+0080 to U+009F) and each byte that is no part of UTF-8 made "?".
std::string VisibleText(std::string_view text);

// The format a saved file is written in: a name ending in ".rle" or ".cells", in any letter
// case, gives RLE or plaintext; every other name .LIF.
PatternFormat WrittenFormatOf(std::string_view name);

// Empty when the name `typed` is written in the format its ending says; else, when the name
// cut to 12 characters no longer ends in ".rle" or ".cells", the reason: "name too long for
// .cells: at most 12 characters".
std::string CutNameProblem(std::string_view typed);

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
