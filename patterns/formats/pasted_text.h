#pragma once
// Pattern text that comes without a file name, as copied from a pattern web page, made ready
// for the readers of format_choice.h, which tell its format by its content.

#include <string_view>

// The text from its first line that is not blank on: pages put blank lines around what they
// show, and in .LIF the first line is the description.
std::string_view SkipBlankLines(std::string_view text);
