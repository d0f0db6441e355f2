#pragma once
// The picture as a person sees it on a 4:3 monitor, for screenshots and recordings: the
// rendered picture blown up without blending, the border left out, each pixel an index into
// the colours that were on the screen.
//
//   rendered        320 x 200 (mode 4)          640 x 200 (text mode)
//   4:3 picture     1280 x 960: columns 4 wide  1280 x 960: columns 2 wide
//                   rows 4 or 5 high (4.8 on average, one row in five is 4 high)

#include <cstdint>

#include "platform/pc/render.h"

constexpr int Picture43Width = 1280;
constexpr int Picture43Height = 960;

static_assert(Picture43Width % 320 == 0 && Picture43Width % MaxPictureWidth == 0,
              "both adapter widths blow up by whole columns");
static_assert(Picture43Width * 3 == Picture43Height * 4, "the shape of the monitor");

// A rendered picture as indexes into its own colours.
struct IndexedPicture {
    int width;                                             // 320 or 640
    int color_count;                                       // 4 or 16
    std::uint32_t colors[16];                              // 0x00RRGGBB
    std::uint8_t indexes[MaxPictureWidth * PictureHeight]; // rows of `width`
};

void IndexPicture(const Picture& picture, IndexedPicture& indexed);

// Where column `x` or row `y` of a rendered picture `width` wide begins in the 4:3 picture
// (x == width and y == PictureHeight give the 4:3 picture's own width and height).
int Column43(int x, int width);
int Row43(int y);

// The part of the 4:3 picture from (left, top), `width` x `height` pixels, as indexes, row
// after row.
void Expand43(const IndexedPicture& picture, int left, int top, int width, int height,
              std::uint8_t* out);
