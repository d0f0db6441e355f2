/*
 * Imitates the BIOS video and time services over a screen buffer in memory. CallInterrupt reports
 * each call to the front end and then dispatches it, and the services pass results back in the
 * caller's registers. The mode, colours and cursor live in one shared video state, whose mode
 * decides how the buffer is laid out, cleared, scrolled and written, so it must be set before the
 * buffer is touched.
 */
#include "platform/pc/bios.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/pc/font.h"
#include "platform/pc/frontend.h"
#include "platform/screen/screen_buffer.h"

Registers BiosRegisters;

namespace {

// The mode set leaves the colour select register at 30h: background 0, palette 1, bright.
constexpr VideoState PowerOnVideo{3, 0, 1, 0, 0, true};
VideoState video = PowerOnVideo;
std::uint8_t model_byte = 0xFC;

constexpr std::uint8_t TextMode = 3;
constexpr std::uint8_t GraphicsMode = 4;
constexpr std::uint8_t BlankAttribute = 0x07; // light grey on black
constexpr std::size_t TextRowBytes = 160;     // 80 character/attribute pairs
constexpr std::size_t TextScreenBytes = TextRowBytes * TextRows;
constexpr std::size_t TextRowBankBytes = 4 * ScanLineBytes; // a text row: four lines in each bank

// The timer interrupt runs at 1193182 / 65536 Hz; a day has 1800B0h ticks.
constexpr double SecondsPerTick = 0.05493;
constexpr std::uint32_t TicksPerDay = 0x1800B0;

// Works in pairs of character and attribute, so both bounds must be even.
void FillTextBlanks(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; i += 2) {
        ScreenBuffer[i] = ' ';
        ScreenBuffer[i + 1] = BlankAttribute;
    }
}

void ScrollUp() {
    if (video.mode == GraphicsMode) {
        // Even and odd scan lines lie in separate banks, so moving each bank by four lines lifts
        // the picture by eight, one text row. The regions overlap, hence memmove.
        for (std::size_t bank : {std::size_t{0}, OddBankOffset}) {
            std::memmove(ScreenBuffer + bank, ScreenBuffer + bank + TextRowBankBytes,
                         BankBytes - TextRowBankBytes);
            std::memset(ScreenBuffer + bank + BankBytes - TextRowBankBytes, 0, TextRowBankBytes);
        }
    } else {
        std::memmove(ScreenBuffer, ScreenBuffer + TextRowBytes, TextScreenBytes - TextRowBytes);
        FillTextBlanks(TextScreenBytes - TextRowBytes, TextScreenBytes);
    }
}

// Leaves the column alone; on the last row the text scrolls and the cursor row stays.
void NewLine() {
    if (video.cursor_row + 1 < TextRows) {
        ++video.cursor_row;
    } else {
        ScrollUp();
    }
}

// Four glyph bits (bit 3 leftmost) as one byte of four 2-bit pixels (bits 7-6 leftmost).
std::uint8_t ExpandGlyphBits(unsigned bits, unsigned pixel_value) {
    unsigned byte = 0;
    for (unsigned k = 0; k < 4; ++k) {
        if ((bits >> (3 - k)) & 1) {
            byte |= pixel_value << (6 - 2 * k);
        }
    }
    return static_cast<std::uint8_t>(byte);
}

// The whole 8 x 8 cell is replaced: lit pixels take the pixel value, the others 0.
void DrawGlyph(std::uint8_t code, std::uint8_t pixel_value) {
    const unsigned value = pixel_value & 3u;
    for (unsigned i = 0; i < 8; ++i) {
        const unsigned scan_line = 8u * video.cursor_row + i;
        const std::size_t at = ScanLineAddress(scan_line) + 2u * video.cursor_column;
        const unsigned glyph_row = Font8x8[code][i];
        ScreenBuffer[at] = ExpandGlyphBits(glyph_row >> 4, value);
        ScreenBuffer[at + 1] = ExpandGlyphBits(glyph_row & 0xF, value);
    }
}

void PutTextCell(std::uint8_t code, std::uint8_t attribute) {
    const std::size_t at = TextRowBytes * video.cursor_row + 2u * video.cursor_column;
    ScreenBuffer[at] = code;
    // Attribute 0 means keep the colours already in the cell, as the teletype interrupt does.
    if (attribute != 0) {
        ScreenBuffer[at + 1] = attribute;
    } else if (ScreenBuffer[at + 1] == 0) {
        // Memory zeroed at power-on would make the text black on black.
        ScreenBuffer[at + 1] = BlankAttribute;
    }
}

// Modes other than these two are ignored and leave the screen as it was. Setting the current mode
// again still resets the colours and clears the display.
void SetMode(std::uint8_t mode) {
    if (mode != TextMode && mode != GraphicsMode) {
        return;
    }
    video = PowerOnVideo;
    video.mode = mode;
    // Must follow the mode assignment, because the mode chooses between zero bytes and text
    // blanks.
    ClearDisplay();
}

void SetColor(std::uint8_t which, std::uint8_t value) {
    if (which == 0) {
        // A value of 11h gives background 1 with the bright palette on.
        video.background = value & 0xF;
        video.bright_palette = (value & 0x10) != 0;
    } else if (which == 1) {
        video.palette = value & 1;
    }
}

// At 3700 seconds the count is 67358 ticks, returned as CX = 1 and DX = 1822. Negative times count
// as 0, and the count wraps after a day.
void TimeOfDayService(Registers& regs) {
    const double seconds = CurrentFrontEnd().ClockSeconds();
    const double ticks = seconds > 0 ? std::floor(seconds / SecondsPerTick) : 0.0;
    const auto count = static_cast<std::uint32_t>(std::fmod(ticks, double{TicksPerDay}));
    regs.CX = static_cast<std::uint16_t>(count >> 16);
    regs.DX = static_cast<std::uint16_t>(count & 0xFFFF);
    regs.AX = 0; // AL: no midnight passed
}

void VideoService(Registers& regs) {
    const auto function = static_cast<std::uint8_t>(regs.AX >> 8);
    const auto al = static_cast<std::uint8_t>(regs.AX & 0xFF);
    const auto bh = static_cast<std::uint8_t>(regs.BX >> 8);
    const auto bl = static_cast<std::uint8_t>(regs.BX & 0xFF);
    switch (function) {
    case 0x00:
        SetMode(al);
        break;
    case 0x0B:
        SetColor(bh, bl);
        break;
    case 0x0E:
        WriteTeletype(al, bl, 0);
        break;
    case 0x0F:
        // AH takes the columns and AL the mode: 5003h in text mode, 2804h in graphics mode.
        regs.AX = static_cast<std::uint16_t>(TextColumns() << 8 | video.mode);
        regs.BX = static_cast<std::uint16_t>(regs.BX & 0x00FF); // BH: display page 0
        break;
    default:
        break;
    }
}

} // namespace

// Returns the live state, which later calls change; a caller that wants to compare must keep a
// copy.
const VideoState& CurrentVideoState() {
    return video;
}

int TextColumns() {
    return video.mode == GraphicsMode ? 40 : 80;
}

// Out of range positions are clamped, so column 85 becomes 79 in text mode and 39 in graphics
// mode. Drawing relies on the cursor lying inside the screen.
void SetBiosCursor(std::uint8_t column, std::uint8_t row) {
    video.cursor_column =
        static_cast<std::uint8_t>(column < TextColumns() ? column : TextColumns() - 1);
    video.cursor_row = static_cast<std::uint8_t>(row < TextRows ? row : TextRows - 1);
}

// The pixel value matters only in graphics mode and the attribute only in text mode. Control codes
// move the cursor without drawing.
void WriteTeletype(std::uint8_t code, std::uint8_t pixel_value, std::uint8_t attribute) {
    switch (code) {
    case 0x07: // BEL: silent here; the cursor stays
        return;
    case 0x08: // BS moves back without erasing and stops at column 1
        if (video.cursor_column > 0) {
            --video.cursor_column;
        }
        return;
    case 0x0A:
        NewLine();
        return;
    case 0x0D:
        video.cursor_column = 0;
        return;
    default:
        break;
    }
    if (video.mode == GraphicsMode) {
        DrawGlyph(code, pixel_value);
    } else {
        PutTextCell(code, attribute);
    }
    // The wrap happens right after the last column is written, so a character in the bottom right
    // cell scrolls the screen at once.
    if (++video.cursor_column == TextColumns()) {
        video.cursor_column = 0;
        NewLine();
    }
}

void ClearDisplay() {
    if (video.mode == GraphicsMode) {
        std::memset(ScreenBuffer, 0, ScreenBufferBytes);
    } else {
        FillTextBlanks(0, ScreenBufferBytes);
    }
    video.cursor_column = 0;
    video.cursor_row = 0;
}

void CallInterrupt(std::uint8_t number, Registers& regs) {
    // Reported before the service runs, so the front end sees the registers as the caller set them
    // and not the results.
    CurrentFrontEnd().Interrupt(number, regs.AX, regs.BX);
    if (number == 0x10) {
        VideoService(regs);
    } else if (number == 0x1A && (regs.AX >> 8) == 0x00) {
        TimeOfDayService(regs);
    }
}

std::uint8_t ReadModelByte() {
    return model_byte;
}
void SetModelByte(std::uint8_t value) {
    model_byte = value;
}

// Zeroes the memory instead of writing blanks, which leaves the zero attributes PutTextCell allows
// for. The model byte is not reset.
void ResetBios() {
    video = PowerOnVideo;
    std::memset(ScreenBuffer, 0, ScreenBufferBytes);
}
