#pragma once
// Which format a pattern file is read and written in. The read dialog reads .LIF and the
// public formats, told by their content: RLE, plaintext, Life 1.05 and Life 1.06; the write
// dialog writes .LIF, RLE or plaintext, as the name's ending says. Every reader is pure and
// bounded, and gives an empty string or a reason. Unlike .LIF, the public formats place cells
// at any coordinates, negative ones included: the cells are moved so that the leftmost live
// column and the topmost live row become offset 0.

#include <string>
#include <string_view>

#include "patterns/formats/pattern.h"

enum class PatternFormat { Lif, Rle, Plaintext, Life105, Life106 };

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
std::string ParsePatternFile(std::string_view name, std::string_view content, Pattern& pattern);

// The format a saved file is written in: a name ending in ".rle" or ".cells", in any letter
// case, gives RLE or plaintext; every other name .LIF.
PatternFormat WrittenFormatOf(std::string_view name);

// Empty when the name `typed` is written in the format its ending says; else, when the name
// cut to 12 characters no longer ends in ".rle" or ".cells", the reason: "name too long for
// .cells: at most 12 characters".
std::string CutNameProblem(std::string_view typed);

// The file's text in the format WrittenFormatOf gives for `name`.
std::string FormatPatternFile(std::string_view name, const Pattern& pattern);
