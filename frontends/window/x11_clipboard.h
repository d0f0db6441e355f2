#pragma once
// The clipboard's text where SDL cannot read it: X11 hands a large text over in parts (the
// INCR transfer), which SDL's X11 driver does not take, and gives it as empty; worse, it leaves
// that transfer unfinished, so that an owner who serves one transfer at a time (xclip) answers
// no one else for a while. The window reads another client's text here alone.

#include <cstddef>
#include <string>

// The CLIPBOARD text as UTF-8, read over a connection of its own; at most `limit` + 1 bytes,
// so that a text larger than `limit` shows as such. Empty when there is none, no owner answers
// within a second, or the display cannot be reached.
std::string ReadX11Clipboard(std::size_t limit);

// The window that owns the CLIPBOARD now; 0 (None) when none does or the display cannot be
// reached.
unsigned long X11ClipboardOwner();
