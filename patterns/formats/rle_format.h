#pragma once
// RLE, the run-length text of other Life programs: its writer. Its reader is reached through
// the choice of format (format_choice.h).

#include <string>

#include "patterns/formats/pattern.h"

// RLE as other Life programs write it, lines ended by CR LF: "#N" and the description (the
// tag alone when it is empty), the header "x = W, y = H, rule = B3/S23" giving the size of the
// live cells' bounding box, then the runs of that box, at most 70 characters a line, and "!".
// An empty pattern is "x = 0, y = 0" and "!".
std::string FormatRle(const Pattern& pattern);
