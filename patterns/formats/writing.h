#pragma once
// What the writers of the public formats share, private to this library: the box that they
// write, and their lines.

#include <string>
#include <string_view>

#include "patterns/formats/pattern.h"

// The smallest box around the live cells, in offsets; no cell gives an empty box.
struct LiveBox {
    int left = LifColumns;
    int top = LifRows;
    int right = -1;
    int bottom = -1;

    int Width() const { return right < left ? 0 : right - left + 1; }
    int Height() const { return bottom < top ? 0 : bottom - top + 1; }
};

LiveBox LiveBoxOf(const Pattern& pattern);

// Appends the line and its CR LF.
void AddLine(std::string& text, std::string_view line);

// A comment line of a written file: the tag, then a blank and the text when there is one.
std::string Tagged(std::string_view tag, std::string_view text);
