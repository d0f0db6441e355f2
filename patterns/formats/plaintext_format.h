#pragma once
// Plaintext, the picture of "." and "O" rows that pattern pages show (files ending ".cells"):
// its writer. Its reader is reached through the choice of format (format_choice.h).

#include <string>

#include "patterns/formats/pattern.h"

// Plaintext: "!Name:" and the description (the tag alone when it is empty), then every row of
// the live cells' bounding box in full, "." dead and "O" live; lines ended by CR LF.
std::string FormatPlaintext(const Pattern& pattern);
