// A shot read back with libpng, an independent reader: each pixel has the colour the adapter
// shows, in both video modes, and the picture its size.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "frontends/headless/headless.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/png_reader.h"

namespace {

using png_reader::PngPixels;
using png_reader::ReadPng;

void SetVideo(std::uint16_t ax, std::uint16_t bx = 0) {
    Registers regs{};
    regs.AX = ax;
    regs.BX = bx;
    CallInterrupt(0x10, regs);
}

// Mode 4, blue background, palette 1 (cyan, magenta, light grey): the first byte holds pixel
// values 3, 2, 1, 0. Then the 80-column text mode with a yellow A on red.
void DrawBothModes() {
    SetVideo(0x0004);
    SetVideo(0x0B00, 0x0001);
    SetVideo(0x0B00, 0x0101);
    ScreenBuffer[0] = 0xE4;
    ReadKey();
    SetVideo(0x0003);
    ScreenBuffer[0] = 'A';
    ScreenBuffer[1] = 0x4E;
    ReadKey();
}

TEST(PngShot, PixelsHaveTheAdaptersColours) {
    char folder[] = "/tmp/vivarix-png-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string graphics = std::string(folder) + "/graphics.png";
    const std::string text = std::string(folder) + "/text.png";
    HeadlessOptions options;
    options.keys = "{shot " + graphics + "}a{shot " + text + "}b";
    ASSERT_EQ(RunHeadless(options, DrawBothModes).exit_status, 0);

    const PngPixels g = ReadPng(graphics);
    ASSERT_EQ(g.width, 320);
    ASSERT_EQ(g.height, 200);
    EXPECT_EQ(g.At(0, 0), 0xAAAAAAu); // 3: light grey
    EXPECT_EQ(g.At(1, 0), 0xAA00AAu); // 2: magenta
    EXPECT_EQ(g.At(2, 0), 0x00AAAAu); // 1: cyan
    EXPECT_EQ(g.At(3, 0), 0x0000AAu); // 0: the background, blue
    EXPECT_EQ(g.At(319, 199), 0x0000AAu);

    const PngPixels t = ReadPng(text);
    ASSERT_EQ(t.width, 640);
    ASSERT_EQ(t.height, 200);
    int yellow = 0;
    int red = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            yellow += t.At(x, y) == 0xFFFF55u ? 1 : 0;
            red += t.At(x, y) == 0xAA0000u ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 8); // the glyph of A
    EXPECT_EQ(yellow + red, 64);
    EXPECT_EQ(t.At(8, 0), 0x000000u); // blank cells beside it: black

    std::remove(graphics.c_str());
    std::remove(text.c_str());
    rmdir(folder);
}

} // namespace
