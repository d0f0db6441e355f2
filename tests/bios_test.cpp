// The software BIOS: mode set, colours, teletype, get mode, tick count; and the picture the
// front ends make of display memory.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/pc/bios.h"
#include "platform/pc/font.h"
#include "platform/pc/render.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/fake_front_end.h"

namespace {

using Memory = std::array<std::uint8_t, ScreenBufferBytes>;

// The buffer is one global, so a test takes this copy by value before it draws. The teletype's
// later writes then do not reach the expected picture.
Memory CopyOfScreen() {
    Memory copy;
    std::memcpy(copy.data(), ScreenBuffer, ScreenBufferBytes);
    return copy;
}

// Every byte of both banks different from its neighbours, so a scroll or a misplaced cell
// shows.
void FillWithPattern() {
    // Neighbours in a line differ by 7, or by 8 where i / 80 steps. The same column one line down
    // in a bank differs by 80 * 7 + 1 = 561, which is 49 modulo 256. A text row lies four bank
    // lines down, 320 bytes, and differs by 2244, which is 196 modulo 256, so unscrolled memory
    // cannot pass for scrolled.
    for (std::size_t i = 0; i < ScreenBufferBytes; ++i) {
        ScreenBuffer[i] = static_cast<std::uint8_t>(i * 7 + i / 80 + 1);
    }
}

// What the teletype must leave in a cell, by the pixel: lit glyph pixels `value`, others 0.
void DrawReferenceGlyph(Memory& memory, int column, int row, char code, int value) {
    // The glyph is placed pixel by pixel through LineByte, which picks the bank for each scan
    // line. Four pixels share a byte, the leftmost in the top two bits. Column 10, bit 5 gives x =
    // 85, so byte 21 of the line, pixel 1 in it, and a shift of 4.
    for (int i = 0; i < 8; ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            const int x = 8 * column + bit;
            std::uint8_t& byte = LineByte(memory.data(), 8 * row + i, x / 4);
            const int shift = 6 - 2 * (x % 4);
            const bool lit = (Font8x8[static_cast<std::uint8_t>(code)][i] >> (7 - bit)) & 1;
            // Both bits are cleared first, because an unlit pixel must become 0 and not keep the
            // pattern under it. With value 2 and shift 4, a lit pixel puts 20h into the byte.
            byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | (lit ? value << shift : 0));
        }
    }
}

// Eight scan lines up; the last text row cleared; the gaps after the banks untouched.
void ScrollReference(Memory& memory) {
    for (int y = 0; y < 200; ++y) {
        for (int b = 0; b < 80; ++b) {
            LineByte(memory.data(), y, b) = y < 192 ? LineByte(memory.data(), y + 8, b) : 0;
        }
    }
}

// Stops at the first byte that differs, since one misplaced glyph would otherwise report a failure
// for many bytes. The braces to int make the stream print a number and not a character.
void ExpectSameMemory(const Memory& expected, const char* name) {
    for (std::size_t i = 0; i < ScreenBufferBytes; ++i) {
        if (ScreenBuffer[i] != expected[i]) {
            ADD_FAILURE() << name << ": byte " << i << " is " << int{ScreenBuffer[i]}
                          << ", expected " << int{expected[i]};
            return;
        }
    }
}

// Puts each test at the power-on state. The registers and the video state are global, so without
// the reset a test would see the mode, cursor and BX of the one before it. The front end is a
// member, so each test has its own clock and its own list of reported interrupts.
class Bios : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetBios();
        BiosRegisters = Registers{};
    }
    FakeFrontEnd front_end;
};

// A character cell counted from 0, where the glyph is drawn before any scroll moves it.
struct Glyph {
    int column, row;
    char code;
};

// One run of the teletype: where the cursor starts, the text sent, and the cursor and glyphs
// expected. Columns and rows count from 0 here, while the case names count from 1, so "row 25" is
// row 24.
struct TeletypeCase {
    const char* name;
    int start_column, start_row;
    std::string text;
    int pixel_value;
    int end_column, end_row;
    std::vector<Glyph> drawn;
    bool scrolls; // after the glyphs were drawn
};

TEST_F(Bios, TeletypeInMode4) {
    // In the wrap case, A and B fill columns 38 and 39 of row 2. The cursor then moves to column 0
    // of row 3, where C is drawn, and it ends at column 1. The control characters have no entry in
    // the drawn list, so a glyph drawn for one of them shows as a difference in memory.
    const TeletypeCase cases[] = {
        {"printable", 0, 0, "A", 2, 1, 0, {{0, 0, 'A'}}, false},
        {"pixel value 3", 10, 5, "Hi", 3, 12, 5, {{10, 5, 'H'}, {11, 5, 'i'}}, false},
        {"CR", 5, 3, "AB\r", 2, 0, 3, {{5, 3, 'A'}, {6, 3, 'B'}}, false},
        {"LF keeps the column", 5, 3, "A\n", 2, 6, 4, {{5, 3, 'A'}}, false},
        {"BS moves back, erases nothing", 5, 3, "AB\b", 2, 6, 3, {{5, 3, 'A'}, {6, 3, 'B'}}, false},
        {"BS stops at column 1", 0, 3, "\b", 2, 0, 3, {}, false},
        {"BEL draws nothing", 5, 3, "\a", 2, 5, 3, {}, false},
        {"wrap after column 40",
         38,
         2,
         "ABC",
         2,
         1,
         3,
         {{38, 2, 'A'}, {39, 2, 'B'}, {0, 3, 'C'}},
         false},
        {"wrap on row 25 scrolls", 39, 24, "A", 2, 0, 24, {{39, 24, 'A'}}, true},
        {"LF on row 25 scrolls", 3, 24, "A\n", 2, 4, 24, {{3, 24, 'A'}}, true},
        {"CR LF on row 25", 0, 24, "\r\n", 2, 0, 24, {}, true},
    };
    for (const TeletypeCase& c : cases) {
        // The mode set comes first because it clears display memory and homes the cursor. The
        // pattern, the copy and the start position would be lost if they were set before it.
        Interrupt(0x10, 0x0004);
        FillWithPattern();
        Memory expected = CopyOfScreen();
        for (const Glyph& g : c.drawn) {
            DrawReferenceGlyph(expected, g.column, g.row, g.code, c.pixel_value);
        }
        // The order matters: an A drawn on row 24 has to move up with the rest and end on row 23.
        if (c.scrolls) {
            ScrollReference(expected);
        }
        SetBiosCursor(static_cast<std::uint8_t>(c.start_column),
                      static_cast<std::uint8_t>(c.start_row));
        for (char ch : c.text) {
            // AH is 0Eh, AL the character, and BX carries the pixel value. The cast to an unsigned
            // byte keeps a negative char from spreading its sign into AH.
            Interrupt(0x10, static_cast<std::uint16_t>(0x0E00 | static_cast<std::uint8_t>(ch)),
                      static_cast<std::uint16_t>(c.pixel_value));
        }
        EXPECT_EQ(CurrentVideoState().cursor_column, c.end_column) << c.name;
        EXPECT_EQ(CurrentVideoState().cursor_row, c.end_row) << c.name;
        ExpectSameMemory(expected, c.name);
    }
}

// In text mode the character goes to the even byte of the cell and the colour in BX is not used:
// the attribute 1Eh survives a call with BX = 2. Cell 79 of the first row is at byte 2 * 79 = 158.
TEST_F(Bios, TeletypeInTextModeKeepsTheAttribute) {
    Interrupt(0x10, 0x0003);
    ScreenBuffer[1] = 0x1E;
    Interrupt(0x10, 0x0E41, 0x0002);
    EXPECT_EQ(ScreenBuffer[0], 'A');
    EXPECT_EQ(ScreenBuffer[1], 0x1E);
    EXPECT_EQ(CurrentVideoState().cursor_column, 1);

    // 80 columns: the wrap comes after the 80th.
    SetBiosCursor(79, 0);
    Interrupt(0x10, 0x0E42);
    EXPECT_EQ(ScreenBuffer[158], 'B');
    EXPECT_EQ(CurrentVideoState().cursor_column, 0);
    EXPECT_EQ(CurrentVideoState().cursor_row, 1);
}

// Makes no mode set, which would fill in the attributes itself. An attribute of 0 is black on
// black, so keeping it as the test above does would leave the letter invisible.
TEST_F(Bios, TeletypeInTextModeOnZeroedMemoryWritesLightGrey) {
    // Power-on memory is all zero, attribute bytes included.
    Interrupt(0x10, 0x0E41);
    EXPECT_EQ(ScreenBuffer[0], 'A');
    EXPECT_EQ(ScreenBuffer[1], 0x07);
}

// A text row is 160 bytes, so the X at byte 160 must arrive at byte 0 together with its attribute.
// The row that comes free is bytes 3840 to 3999, and it gets blanks of attribute 07h, not zeros.
TEST_F(Bios, TeletypeInTextModeScrollsOneRow) {
    Interrupt(0x10, 0x0003);
    ScreenBuffer[160] = 'X'; // row 2, column 1
    ScreenBuffer[161] = 0x4F;
    SetBiosCursor(0, 24);
    Interrupt(0x10, 0x0E0A);
    EXPECT_EQ(ScreenBuffer[0], 'X');
    EXPECT_EQ(ScreenBuffer[1], 0x4F);
    for (std::size_t i = 24 * 160; i < 25 * 160; i += 2) {
        ASSERT_EQ(ScreenBuffer[i], ' ') << i;
        ASSERT_EQ(ScreenBuffer[i + 1], 0x07) << i;
    }
    EXPECT_EQ(CurrentVideoState().cursor_row, 24);
}

// Blank memory depends on the mode: zeros in mode 4, a blank and 07h in each cell of mode 3. Both
// are checked over the whole buffer, beyond the part that is displayed.
TEST_F(Bios, ModeSetClearsMemoryAndHomesTheCursor) {
    std::memset(ScreenBuffer, 0xAA, ScreenBufferBytes);
    SetBiosCursor(5, 7);
    Interrupt(0x10, 0x0004);
    EXPECT_EQ(CurrentVideoState().mode, 4);
    EXPECT_EQ(CurrentVideoState().cursor_column, 0);
    EXPECT_EQ(CurrentVideoState().cursor_row, 0);
    for (std::size_t i = 0; i < ScreenBufferBytes; ++i) {
        ASSERT_EQ(ScreenBuffer[i], 0) << i;
    }

    SetBiosCursor(5, 7);
    Interrupt(0x10, 0x0003);
    EXPECT_EQ(CurrentVideoState().mode, 3);
    EXPECT_EQ(CurrentVideoState().cursor_column, 0);
    EXPECT_EQ(CurrentVideoState().cursor_row, 0);
    for (std::size_t i = 0; i < ScreenBufferBytes; i += 2) {
        ASSERT_EQ(ScreenBuffer[i], ' ') << i;
        ASSERT_EQ(ScreenBuffer[i + 1], 0x07) << i;
    }
}

// Mode 13h stands for the modes the BIOS does not serve. The call must leave the memory alone too,
// not only the mode number.
TEST_F(Bios, ModeSetToAnUnservedModeChangesNothing) {
    Interrupt(0x10, 0x0004);
    ScreenBuffer[100] = 0x55;
    Interrupt(0x10, 0x0013);
    EXPECT_EQ(CurrentVideoState().mode, 4);
    EXPECT_EQ(ScreenBuffer[100], 0x55);
}

// BH chooses what BL means. With BH = 0, BL bits 0 to 3 are the background and bit 4 the
// intensity: E3h gives background 3 and no intensity. With BH = 1, bit 0 of BL is the palette.
TEST_F(Bios, BackgroundAndPaletteFollowTheColourSelectRegister) {
    struct Case {
        const char* name;
        std::uint16_t bx;
        int background, palette;
        bool bright;
    };
    // Each case starts from a mode set: background 0, palette 1, bright.
    const Case cases[] = {
        {"background 15 clears the intensity bit", 0x000F, 15, 1, false},
        {"BL bit 4 sets the intensity", 0x0014, 4, 1, true},
        {"bits above 4 are ignored", 0x00E3, 3, 1, false},
        {"palette 0", 0x0100, 0, 0, true},
        {"palette takes bit 0 only", 0x0102, 0, 0, true},
        {"palette 1 from 3", 0x0103, 0, 1, true},
        {"other BH values are ignored", 0x0200, 0, 1, true},
    };
    for (const Case& c : cases) {
        Interrupt(0x10, 0x0004);
        Interrupt(0x10, 0x0B00, c.bx);
        EXPECT_EQ(CurrentVideoState().background, c.background) << c.name;
        EXPECT_EQ(CurrentVideoState().palette, c.palette) << c.name;
        EXPECT_EQ(CurrentVideoState().bright_palette, c.bright) << c.name;
    }
}

// AH returns the columns and AL the mode: 5003h is 80 columns in mode 3, 2804h is 40 columns in
// mode 4. BX is loaded with 1234h beforehand, so a zero in BH can only come from the call.
TEST_F(Bios, GetModeReturnsTheModeAndTheColumns) {
    EXPECT_EQ(Interrupt(0x10, 0x0F00).AX, 0x5003); // power-on: mode 3, 80 columns
    Interrupt(0x10, 0x0004);
    BiosRegisters.BX = 0x1234;
    const Registers regs = Interrupt(0x10, 0x0F00, 0x1234);
    EXPECT_EQ(regs.AX, 0x2804);
    EXPECT_EQ(regs.BX >> 8, 0); // display page
}

TEST_F(Bios, TickCountFromTheFrontEndsClock) {
    struct Case {
        double seconds;
        std::uint16_t cx, dx;
    };
    // The ticks are cut down to a whole number, and CX:DX holds them as 32 bits. 72819 is 65536 +
    // 7283, so CX is 1 and DX 1C73h. A day has 1800B0h = 1573040 ticks, so 1573093 ticks leave 53.
    const Case cases[] = {
        {0, 0, 0},
        {100, 0, 1820},    // 1820.49 ticks
        {4000, 1, 0x1C73}, // 72819 ticks: the high word in CX
        {86410, 0, 53},    // past 1800B0h ticks: a new day
    };
    for (const Case& c : cases) {
        front_end.clock_seconds = c.seconds;
        // Without this the zeros expected in CX could be left over and not written by the call.
        BiosRegisters.CX = 0xFFFF;
        const Registers regs = Interrupt(0x1A, 0x0000);
        EXPECT_EQ(regs.CX, c.cx) << c.seconds;
        EXPECT_EQ(regs.DX, c.dx) << c.seconds;
        EXPECT_EQ(regs.AX & 0xFF, 0) << c.seconds; // no midnight flag
    }
}

TEST_F(Bios, EveryInterruptIsReportedWithTheRegistersItWasGiven) {
    Interrupt(0x10, 0x0F00, 0x0007);
    Interrupt(0x1A, 0x0000, 0x0102);
    Interrupt(0x21, 0x4C00); // not served, still reported
    ASSERT_EQ(front_end.interrupts.size(), 3u);
    EXPECT_EQ(front_end.interrupts[0].number, 0x10);
    EXPECT_EQ(front_end.interrupts[0].ax, 0x0F00); // AX before the call, not the result
    EXPECT_EQ(front_end.interrupts[0].bx, 0x0007);
    EXPECT_EQ(front_end.interrupts[1].number, 0x1A);
    EXPECT_EQ(front_end.interrupts[1].bx, 0x0102);
    EXPECT_EQ(front_end.interrupts[2].number, 0x21);
}

// Column and row are each held to the last cell of mode 4, 39 and 24. The A written there fills
// the bottom right cell, so it also wraps, which brings the cursor to column 0.
TEST_F(Bios, CursorOffTheScreenIsHeldAtTheEdge) {
    Interrupt(0x10, 0x0004);
    SetBiosCursor(200, 200);
    EXPECT_EQ(CurrentVideoState().cursor_column, 39);
    EXPECT_EQ(CurrentVideoState().cursor_row, 24);
    Interrupt(0x10, 0x0E41, 0x0002); // must stay inside display memory
    EXPECT_EQ(CurrentVideoState().cursor_column, 0);
}

// Shared by the picture tests. Each renders it anew before reading it, so the order of the tests
// does not matter.
Picture picture;

TEST(ScreenBuffer, ScanLinesAlternateBetweenTheBanks) {
    struct Case {
        std::size_t scan_line;
        std::size_t address;
    };
    const Case cases[] = {{0, 0}, {1, 8192}, {2, 80}, {3, 8272}, {198, 7920}, {199, 16112}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScanLineAddress(c.scan_line), c.address) << "scan line " << c.scan_line;
    }
    EXPECT_EQ(ScanLineAddress(199) + ScanLineBytes, UsedBufferBytes);
}

TEST_F(Bios, Mode4PictureTakesThePaletteAndTheBackground) {
    struct Case {
        const char* name;
        std::uint16_t palette_bx, background_bx;
        int colors[4]; // CGA colour numbers of pixel values 0 to 3
    };
    // The background call also sets the intensity, so it decides the other three colours as well.
    // 0010h has bit 4 set and adds 8 to each: 3, 5, 7 become 11, 13, 15. Pixel value 0 always
    // shows the background, and so does the border.
    const Case cases[] = {
        {"palette 0, background 15", 0x0100, 0x000F, {15, 2, 4, 6}},
        {"palette 1, background 1", 0x0101, 0x0001, {1, 3, 5, 7}},
        {"palette 1 bright", 0x0101, 0x0010, {0, 11, 13, 15}},
    };
    for (const Case& c : cases) {
        Interrupt(0x10, 0x0004);
        Interrupt(0x10, 0x0B00, c.palette_bx);
        Interrupt(0x10, 0x0B00, c.background_bx);
        // Pixel values 0, 1, 2, 3 from the left on the top line; 3 at (0, 1) in the odd bank.
        ScreenBuffer[0] = 0x1B;
        ScreenBuffer[OddBankOffset] = 0xC0;
        RenderPicture(picture);
        EXPECT_EQ(picture.width, 320) << c.name;
        EXPECT_EQ(picture.height, 200) << c.name;
        EXPECT_EQ(picture.border, CgaColors[c.colors[0]]) << c.name;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(picture.pixels[k], CgaColors[c.colors[k]]) << c.name << ", pixel " << k;
        }
        EXPECT_EQ(picture.pixels[320], CgaColors[c.colors[3]]) << c.name;
        EXPECT_EQ(picture.pixels[321], CgaColors[c.colors[0]]) << c.name;
    }
}

// Read as plain colour bits, 6 would be AAAA00h. A CGA monitor halves the green of this one
// colour.
TEST_F(Bios, BrownIsNotDarkYellow) {
    EXPECT_EQ(CgaColors[6], 0xAA5500u);
}

TEST_F(Bios, TextPictureDrawsGlyphsInTheAttributesColours) {
    Interrupt(0x10, 0x0003);
    const std::size_t cell = 2 * (80 * 2 + 5); // column 6, row 3
    ScreenBuffer[cell] = 'W';
    ScreenBuffer[cell + 1] = 0x1E; // yellow on blue
    RenderPicture(picture);
    ASSERT_EQ(picture.width, 640);
    for (int i = 0; i < 8; ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool lit = (Font8x8['W'][i] >> (7 - bit)) & 1;
            ASSERT_EQ(picture.pixels[(16 + i) * 640 + 40 + bit], CgaColors[lit ? 14 : 1])
                << i << ", " << bit;
        }
    }
    // A blank cell of attribute 07h shows black.
    EXPECT_EQ(picture.pixels[0], CgaColors[0]);
}

} // namespace
