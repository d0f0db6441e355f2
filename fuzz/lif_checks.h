#pragma once
// What must hold for the pattern reader on any input whatever: the fuzz target checks it on
// generated inputs, a test on the stored corpus.

#include <string>
#include <string_view>

// Reads `content` as a pattern file. Returns an empty string when every property holds, else
// the property that failed.
std::string CheckLifReading(std::string_view content);
