#pragma once
// The .LIF text format without any dialog: a description line, then one line per live cell,
// "DX  DY", the offsets from the area's top-left cell, sorted by row and then by column.

#include <cstddef>
#include <string>
#include <string_view>

#include "patterns/formats/pattern.h"

constexpr std::size_t DosNameLength = 12;

// A typed name as a file name: its first 12 characters; when no "." is anywhere in it,
// ".LIF" is appended and the result cut to 12 characters again.
std::string CompleteLifName(std::string_view typed);

// The file's text: the description line and the cell lines, each ended by CR LF. Every live
// cell lies within W and H, as MarkLive keeps them.
std::string FormatLif(const Pattern& pattern);

// Reads a whole file's text into `pattern`. Returns an empty string when every line is in the
// format, else the reason, at most 40 characters ("line 7 is not a cell line"); `pattern` is
// then not to be used. White space after the last cell line is skipped.
std::string ParseLif(std::string_view content, Pattern& pattern);
