#pragma once
// The clipboard's text where SDL cannot read it: X11 hands a large text over in parts (the
// INCR transfer), which SDL's X11 driver does not take, and gives it as empty.

#include <cstddef>
#include <string>

// The CLIPBOARD text as UTF-8, read over a connection of its own; at most `limit` + 1 bytes,
// so that a text larger than `limit` shows as such. Empty when there is none, no owner answers
// within a second, or the display cannot be reached.
std::string ReadX11Clipboard(std::size_t limit);
