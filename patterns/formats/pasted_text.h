#pragma once
// Pattern text that comes without a file name, as copied from a pattern web page: its format
// told by its content, so that the readers of pattern_formats.h take it as they take a file.

#include <string_view>

// The name under which ParsePatternFile reads the text in the format it shows: ".rle" when
// the first line that is neither blank nor a "#" comment is an RLE header ("x = 3, y = 3"),
// ".cells" when the first line that is not blank starts with "!" or holds only ".", "O" and
// "*", else "", which leaves the choice to the first line ("#Life 1.05", "#Life 1.06") and
// then to .LIF.
std::string_view PastedTextName(std::string_view text);

// The text from its first line that is not blank on: pages put blank lines around what they
// show, and in .LIF the first line is the description.
std::string_view SkipBlankLines(std::string_view text);
