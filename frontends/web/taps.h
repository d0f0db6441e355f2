#pragma once
// What a tap on the picture presses: the key that the text under the finger names, read back
// from display memory, so that every menu and page the program prints can be played by touch.
//
// A key name is a highlighted capital letter or digit, a highlighted arrow glyph, or a key
// name in angle brackets ("<F1>", "<INS>"), which in text mode needs no highlight. A tap on a
// key name presses that key; a tap on another part of the word that holds one ("Ega/Vga"), or
// of a menu entry (words apart by single blanks, entries by two or more) that holds exactly one
// such word ("Edit image", "<DEL> zaps a cell"), presses that word's first key.

#include <cstdint>

struct TappedKey {
    enum Kind : std::uint8_t { None, Plain, Extended };
    Kind kind = None;
    std::uint8_t code = 0; // a character code, or an extended key's scan code
};

// The tap at (x, y), fractions of the picture's width and height from its top-left corner; a
// finger may miss the text by up to reach_x and reach_y, in the same fractions, and the
// nearest character within that reach is the one tapped.
TappedKey KeyAtTap(double x, double y, double reach_x, double reach_y);
