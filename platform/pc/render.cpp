#include "platform/pc/render.h"

#include "platform/pc/bios.h"
#include "platform/pc/font.h"
#include "platform/screen/screen_buffer.h"

#include <algorithm>
#include <iterator>

// clang-format off
const std::uint32_t CgaColors[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, // black, blue, green, cyan
    0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA, // red, magenta, brown (not dark yellow), light grey
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, // dark grey, light blue, light green, light cyan
    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF, // light red, light magenta, yellow, white
};
// clang-format on

namespace {

constexpr int GraphicsWidth = 320;
constexpr int TextWidth = 640;
constexpr int TextColumnsShown = 80;

// Every display byte as its four pixels, left first, in the current colours:
//   byte  bits 7-6 | 5-4 | 3-2 | 1-0
//   pixel      0   |  1  |  2  |  3     (each a pixel value 0 to 3)
std::uint32_t byte_pixels[256][4];

void RenderGraphics(Picture& picture, const VideoState& video) {
    // Pixel value 0 is the background register; 1 to 3 come from the palette: palette 0 is
    // green, red, brown, palette 1 cyan, magenta, light grey, each in high intensity too.
    const unsigned first = video.palette == 0 ? 2u : 3u;
    const unsigned intensity = video.bright_palette ? 8u : 0u;
    const std::uint32_t colors[4] = {CgaColors[video.background], CgaColors[first + intensity],
                                     CgaColors[first + 2 + intensity],
                                     CgaColors[first + 4 + intensity]};
    picture.color_count = 4;
    std::copy(std::begin(colors), std::end(colors), picture.colors);
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (unsigned k = 0; k < 4; ++k) {
            byte_pixels[byte][k] = colors[(byte >> (6 - 2 * k)) & 3];
        }
    }
    picture.width = GraphicsWidth;
    for (int y = 0; y < PictureHeight; ++y) {
        const std::size_t line = ScanLineAddress(static_cast<std::size_t>(y));
        std::uint32_t* out = picture.pixels + y * GraphicsWidth;
        for (std::size_t b = 0; b < ScanLineBytes; ++b) {
            const std::uint32_t* four = byte_pixels[ScreenBuffer[line + b]];
            for (int k = 0; k < 4; ++k) {
                *out++ = four[k];
            }
        }
    }
}

// 80 x 25 cells of character and attribute: foreground bits 3-0, background bits 7-4 (the
// blink bit shown as background intensity).
void RenderText(Picture& picture) {
    picture.width = TextWidth;
    picture.color_count = 16;
    std::copy(std::begin(CgaColors), std::end(CgaColors), picture.colors);
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumnsShown; ++column) {
            const std::size_t at = 2 * static_cast<std::size_t>(row * TextColumnsShown + column);
            const std::uint8_t* glyph = Font8x8[ScreenBuffer[at]];
            const std::uint32_t fg = CgaColors[ScreenBuffer[at + 1] & 0xF];
            const std::uint32_t bg = CgaColors[ScreenBuffer[at + 1] >> 4];
            for (int i = 0; i < 8; ++i) {
                std::uint32_t* out = picture.pixels + (8 * row + i) * TextWidth + 8 * column;
                for (int bit = 7; bit >= 0; --bit) {
                    *out++ = ((glyph[i] >> bit) & 1) != 0 ? fg : bg;
                }
            }
        }
    }
}

} // namespace

void RenderPicture(Picture& picture) {
    const VideoState& video = CurrentVideoState();
    picture.height = PictureHeight;
    picture.border = CgaColors[video.background];
    if (video.mode == 4) {
        RenderGraphics(picture, video);
    } else {
        RenderText(picture);
    }
}
