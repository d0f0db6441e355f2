#pragma once
// The software BIOS of the emulated PC: the one software-interrupt call and the adapter
// state that the front ends read to show display memory.

#include <cstdint>

// The processor registers as the interrupt call loads and returns them, in this order.
struct Registers {
    std::uint16_t AX, BX, CX, DX, BP, SI, DI, DS, ES, Flags;
};

// The one shared register record; callers set AX (and BX where needed) and call.
extern Registers BiosRegisters;

// Raises software interrupt `number` with the registers of `regs` and writes all registers
// back into it. Served: 10h functions 00h, 0Bh, 0Eh, 0Fh; 1Ah function 00h. Anything else
// returns the registers unchanged. Every call is reported to the front end for tracing.
void CallInterrupt(std::uint8_t number, Registers& regs);

// Adapter state kept by the BIOS, read by the front ends (and tests).
struct VideoState {
    std::uint8_t mode;          // current video mode: 3 (80 x 25 text) or 4 (320 x 200 x 4)
    std::uint8_t background;    // 0Bh BH=0: colour register bits 3-0 (background and border)
    std::uint8_t palette;       // 0Bh BH=1: palette 0 or 1
    std::uint8_t cursor_column; // text cursor of display page 0, counted from 0
    std::uint8_t cursor_row;    // counted from 0
    bool bright_palette;        // 0Bh BH=0, BL bit 4: palette colours 1 to 3 in high intensity
};
const VideoState& CurrentVideoState();

// Text columns of the current mode: 40 in mode 4, 80 in text mode.
int TextColumns();
constexpr int TextRows = 25;

// Page-0 cursor position, counted from 0, as function 02h would set it. A position off the
// screen is held at its last column or row, so that no later write leaves display memory.
void SetBiosCursor(std::uint8_t column, std::uint8_t row);

// The teletype of function 0Eh without the interrupt, for the console's own output (so it is
// not traced as an interrupt). In mode 4 the glyph takes `pixel_value`; in text mode the cell
// takes `attribute`, or keeps its own (07h where memory holds none) when `attribute` is 0.
void WriteTeletype(std::uint8_t code, std::uint8_t pixel_value, std::uint8_t attribute);

// Clears display memory as a mode set does (blank cells of attribute 07h in text mode, pixel
// value 0 in mode 4) and homes the cursor.
void ClearDisplay();

// The machine model byte at F000:FFFEh (FCh, an AT-class machine, unless set otherwise).
std::uint8_t ReadModelByte();
void SetModelByte(std::uint8_t value);

// Puts the emulated PC in its power-on state: mode 3, display memory all zero, cursor home.
// The model byte, a property of the machine, stays.
void ResetBios();
