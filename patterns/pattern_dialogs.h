#pragma once
// The pattern files: the write dialog (.LIF and the public formats of
// patterns/formats/format_choice.h), the read dialog, the pattern named on the command line,
// the read dialog's placing for the patterns handed in from the desktop
// (platform/desktop/desktop.h), and the field put on the clipboard.

#include <string>
#include <string_view>

#include "platform/desktop/desktop.h"

void WriteLifeFile();
void ReadLifeFile();

// The pattern FILE named on a front end's command line, read and checked before the program
// starts: empty, with `pattern` holding it, or the reason the read dialog would refuse it (read
// in the format its name gives).
std::string ReadStartPattern(const std::string& path, HandedPattern& pattern);

// Takes the start pattern and adds its cells where the read dialog's box first stands, in the
// middle of the field; false, adding nothing, when there is none or it would be refused.
bool StampStartPattern();

// Takes the oldest handed pattern and places it as the read dialog places a file: the reason
// when it would be refused (any key goes back, the field unchanged), else the box of its size
// in the middle of the field, moved by the arrow keys, and its cells added by a plain key.
void PlaceHandedPattern();

// Puts the live cells of SavedScreen, which the caller makes hold the field, on the clipboard
// as RLE.
void PutFieldOnClipboard();
