#pragma once
// What the save and the load dialogs share: the name field, the arrow keys of their phases
// and the message that a file could not be read or written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Prints the name field "[_       .LIF]" on the current row, reads the typed name and
// completes it with ".LIF". Nothing when the user left the line with Esc.
std::optional<std::string> AskLifName();

// Reads keys until an arrow key (its scan code is returned) or a plain key (0: the phase is
// done) arrives; other extended keys are read and ignored.
std::uint8_t ReadArrowKey();

// Moves (x, y) one step by the cursor rules: columns wrap, rows stay within 1 to 99.
void MoveByArrow(std::uint8_t arrow, int& x, int& y);

using BoxMark = void (*)(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void MarkBox(BoxMark mark, int x1, int y1, int x2, int y2);

// Shows "<what><name>:" and the reason over the field, then waits for a key. The field itself
// is left as it was: the text is only on the screen.
void ShowFileProblem(std::string_view what, std::string_view name, std::string_view reason);
