#pragma once
// Coloured text over the mode-4 picture, through the BIOS teletype.

#include <string_view>

void PutText(std::string_view text);        // pixel value 2, no line end
void PutLine(std::string_view text);        // pixel value 2, then CR LF
void PutHighlighted(std::string_view text); // key names in pixel value 3, then CR LF
void WaitKey();                             // one new key press, consumed
void DiscardWaitingKeys();                  // reads and drops every key code waiting

// Takes the menu text away: the text cursor home to the top-left cell, then the saved picture
// back (RestoreSavedScreen), so the next menu's text starts where every menu starts its own.
void RestoreScreen();
