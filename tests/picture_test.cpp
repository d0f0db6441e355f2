// The 4:3 picture: how rendered rows and columns blow up, and the {shot43} PNG read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontends/headless/headless.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/render.h"
#include "platform/pictures/picture.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/png_reader.h"
#include "tests/support/scratch_files.h"

namespace {

using scratch_files::ScratchFolder;

TEST(Picture43, EveryRowAndColumnShowsItsRenderedOneWhole) {
    // Every 4:3 row and column lies in the span of the rendered one it shows, the spans tile
    // the picture, and rows are 4 or 5 high, columns 4 (mode 4) or 2 (text) wide.
    for (int y = 0; y < Picture43Height; ++y) {
        const int row = y * PictureHeight / Picture43Height;
        ASSERT_LE(Row43(row), y) << y;
        ASSERT_LT(y, Row43(row + 1)) << y;
    }
    EXPECT_EQ(Row43(0), 0);
    EXPECT_EQ(Row43(PictureHeight), Picture43Height);
    for (int row = 0; row < PictureHeight; ++row) {
        const int height = Row43(row + 1) - Row43(row);
        ASSERT_TRUE(height == 4 || height == 5) << row;
    }
    for (const int width : {320, 640}) {
        EXPECT_EQ(Column43(width, width), Picture43Width) << width;
        EXPECT_EQ(Column43(1, width), Picture43Width / width) << width;
    }
}

void DrawInMode4() {
    Registers regs{};
    regs.AX = 0x0004;
    CallInterrupt(0x10, regs);
    regs.AX = 0x0B00;
    regs.BX = 0x0009; // light blue background
    CallInterrupt(0x10, regs);
    ScreenBuffer[0] = 0x1B;    // pixel values 0, 1, 2, 3 at the top left
    ScreenBuffer[8192] = 0xE4; // 3, 2, 1, 0 on the line below, in the odd bank
    ScreenBuffer[7999] = 0xAA; // the last four pixels of line 198
    ReadKey();
}

void DrawInTextMode() {
    WriteConsoleLine("VIVARIX");
    ScreenBuffer[1] = 0x4E; // yellow on red
    ScreenBuffer[3999] = 0x1F;
    ReadKey();
}

using png_reader::PngPixels;
using png_reader::ReadPng;

Picture rendered;

TEST(Picture43, Shot43IsTheRenderedPictureBlownUpInTheScreensColoursOnly) {
    struct Case {
        const char* name;
        void (*entry)();
        int columns_per_pixel;
        int colour_count;
    };
    const Case cases[] = {
        {"mode 4", DrawInMode4, 4, 4},
        {"text mode", DrawInTextMode, 2, 16},
    };
    for (const Case& c : cases) {
        const ScratchFolder dir;
        HeadlessOptions options;
        options.keys = "{shot43 " + (dir / "shot.png").string() + "}x";
        RunHeadless(options, c.entry);
        // The screen as it was at the shot: the program ended right after the key.
        RenderPicture(rendered);
        const PngPixels png = ReadPng((dir / "shot.png").string());
        ASSERT_EQ(png.width, 1280) << c.name;
        ASSERT_EQ(png.height, 960) << c.name;
        EXPECT_EQ(png.palette_size, c.colour_count) << c.name;
        ASSERT_EQ(rendered.color_count, c.colour_count) << c.name;
        const std::uint32_t* colours = rendered.colors;
        const std::uint32_t* colours_end = colours + rendered.color_count;
        for (int y = 0; y < png.height; ++y) {
            for (int x = 0; x < png.width; ++x) {
                const std::uint32_t rgb = png.rgb[static_cast<std::size_t>(y * png.width + x)];
                ASSERT_NE(std::find(colours, colours_end, rgb), colours_end)
                    << c.name << " at " << x << ", " << y;
                const int source =
                    y * PictureHeight / Picture43Height * rendered.width + x / c.columns_per_pixel;
                ASSERT_EQ(rgb, rendered.pixels[source]) << c.name << " at " << x << ", " << y;
            }
        }
    }
}

TEST(Picture43, IndexesPointIntoThePicturesOwnColours) {
    RunHeadless({}, DrawInMode4);
    RenderPicture(rendered);
    static IndexedPicture indexed;
    IndexPicture(rendered, indexed);
    ASSERT_EQ(indexed.width, 320);
    ASSERT_EQ(indexed.color_count, 4);
    // Pixel values 0 to 3 are the indexes: the background, then the palette's colours.
    const std::uint8_t top_left[] = {0, 1, 2, 3};
    const std::uint8_t second_line[] = {3, 2, 1, 0};
    EXPECT_TRUE(std::equal(top_left, top_left + 4, indexed.indexes));
    EXPECT_TRUE(std::equal(second_line, second_line + 4, indexed.indexes + 320));
    EXPECT_EQ(indexed.colors[0], CgaColors[9]);
    for (int i = 0; i < 320 * 200; ++i) {
        ASSERT_EQ(indexed.colors[indexed.indexes[i]], rendered.pixels[i]) << i;
    }
}

} // namespace
