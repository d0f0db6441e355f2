#pragma once
// What the write and the read dialogs share: the name field, the arrow keys of their phases
// and the message that a file could not be read or written.

#include "platform/desktop/desktop.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A name as typed, in full, and completed with ".LIF"; or Tab pressed while it was typed.
struct AskedName {
    std::string typed;
    std::string name;
    bool tab = false;
};

// Prints the name field "[_       .LIF]" on the current row, `hint` after it, and reads the
// typed name; Tab ends the line only when `tab_ends` is set. Nothing when the user left the
// line with Esc.
std::optional<AskedName> AskLifName(std::string_view hint = {}, bool tab_ends = false);

// Reads keys until an arrow key (its scan code is returned) or a plain key (0: the phase is
// done, the key in `plain_key` when given) arrives; other extended keys are read and ignored.
// Given `take_taps`, a tap on the picture returns TapMove, the tap left for TakeTap.
constexpr std::uint8_t TapMove = 0xFF; // no scan code
std::uint8_t ReadArrowKey(std::uint8_t* plain_key = nullptr, bool take_taps = false);

// The grid cell under a tap on the picture.
void CellAtTap(PictureTap tap, int& x, int& y);

// Prints a reason over as many lines as it needs on the screen: a line breaks after the first
// ": " that fits it, else at a blank.
void PutReason(std::string_view reason);

// Moves (x, y) one step by the cursor rules: columns wrap, rows stay within 1 to 99.
void MoveByArrow(std::uint8_t arrow, int& x, int& y);

using BoxMark = void (*)(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void MarkBox(BoxMark mark, int x1, int y1, int x2, int y2);

// Shows "<what><name>:" and the reason over the field, then waits for a key; what would act
// on the screen rather than show is shown as "?". The field itself
// is left as it was: the text is only on the screen.
void ShowFileProblem(std::string_view what, std::string_view name, std::string_view reason);
