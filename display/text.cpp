#include "display/text.h"

#include <cstdint>

#include "engine/grid.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"

namespace {

constexpr std::size_t MaxTextLength = 80;
constexpr std::uint16_t TeletypeFunction = 0x0E00;
constexpr std::uint16_t PlainColor = 2;
constexpr std::uint16_t HighlightColor = 3;

void Teletype(char ch, std::uint16_t color) {
    BiosRegisters.AX = static_cast<std::uint16_t>(TeletypeFunction + static_cast<std::uint8_t>(ch));
    BiosRegisters.BX = color; // BH = 0: display page 0
    CallInterrupt(0x10, BiosRegisters);
}

// Capital letters, digits 1 to 9, the arrow glyphs (and their neighbours 14h to 1Eh) and the
// angle brackets name keys in the menus; '0' never does.
std::uint16_t HighlightFor(char ch) {
    const auto code = static_cast<std::uint8_t>(ch);
    const bool key_name = (code >= 0x41 && code <= 0x5A) || (code >= 0x14 && code <= 0x1E) ||
                          (code >= 0x31 && code <= 0x39) || code == 0x3C || code == 0x3E;
    return key_name ? HighlightColor : PlainColor;
}

std::uint16_t PlainFor(char) {
    return PlainColor;
}

// The line end counts towards the 80-character limit, so a text of 79 or 80 characters
// loses LF, or both CR and LF.
void WriteLine(std::string_view text, std::uint16_t (*color_of)(char)) {
    char line[MaxTextLength + 2];
    const std::size_t length = text.substr(0, MaxTextLength).copy(line, MaxTextLength);
    line[length] = '\r';
    line[length + 1] = '\n';
    const std::size_t kept = length + 2 < MaxTextLength ? length + 2 : MaxTextLength;
    for (std::size_t i = 0; i < kept; ++i) {
        Teletype(line[i], color_of(line[i]));
    }
}

} // namespace

void DiscardWaitingKeys() {
    while (KeyPressed()) {
        ReadKey();
    }
}

void PutText(std::string_view text) {
    for (const char ch : text.substr(0, MaxTextLength)) {
        Teletype(ch, PlainColor);
    }
}

void PutLine(std::string_view text) {
    WriteLine(text, PlainFor);
}

void PutHighlighted(std::string_view text) {
    WriteLine(text, HighlightFor);
}

void WaitKey() {
    DiscardWaitingKeys();
    while (!KeyPressed()) {
    }
    DiscardWaitingKeys();
}

void RestoreScreen() {
    SetTextCursor(1, 1);
    RestoreSavedScreen();
}
