#pragma once
// What must hold for the pattern reader on any input whatever: the fuzz target checks it on
// generated inputs, a test on the stored corpus.

#include <string>
#include <string_view>

// Reads `content` as the pattern file `name` as the read dialog does, checks that the content
// and not the name's ending chooses the format, that the reason shows no control character,
// that the pattern can be placed on the field, and writes it in every format the write dialog
// writes, each read back the same way. Returns an empty string when every property holds, else the
// property that failed.
std::string CheckPatternReading(std::string_view name, std::string_view content);

// Completes a typed name as the dialogs do. Returns an empty string when the name is the typed
// one with as much of ".LIF" as the rules give, completing it again changes nothing, and the
// read dialog reads a file of that name in the format the write dialog writes it in.
std::string CheckNameCompletion(std::string_view typed);

// A fuzz input: its first byte picks the format, the rest is the file. "R" reads it as an
// .rle file, "C" as a .cells file, "T" as a .txt file, "5" and "6" put the first line of Life 1.05
// or 1.06 before it, "N" takes the rest as a typed name for CheckNameCompletion; any other byte
// reads it as a .LIF file. An empty input is an empty .LIF file.
std::string CheckFuzzInput(std::string_view input);
