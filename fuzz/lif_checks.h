#pragma once
// What must hold for the pattern reader on any input whatever: the fuzz target checks it on
// generated inputs, a test on the stored corpus.

#include <string>
#include <string_view>

// Reads `content` as the pattern file `name`. Returns an empty string when every property
// holds, else the property that failed.
std::string CheckPatternReading(std::string_view name, std::string_view content);

// A fuzz input: its first byte picks the format, the rest is the file. "R" reads it as an
// .rle file, "C" as a .cells file, "5" and "6" put the first line of Life 1.05 or 1.06 before
// it; any other byte reads it as a .LIF file. An empty input is an empty .LIF file.
std::string CheckFuzzInput(std::string_view input);
