#pragma once
// Turns display memory into the picture a person sees, for every front end.

#include <cstdint>

constexpr int MaxPictureWidth = 640;
constexpr int PictureHeight = 200;

struct Picture {
    int width;  // 320 in mode 4, 640 in the 80-column text mode
    int height; // 200
    std::uint32_t pixels[MaxPictureWidth * PictureHeight]; // 0x00RRGGBB, rows of `width`
    std::uint32_t border;                                  // the border colour, 0x00RRGGBB
    int color_count;          // the colours on the screen: 4 in mode 4, 16 in text mode
    std::uint32_t colors[16]; // pixel value or colour number -> 0x00RRGGBB; every pixel is one
};

// The sixteen colours of the adapter, 0x00RRGGBB (colour 6 is brown).
extern const std::uint32_t CgaColors[16];

// Renders the current display memory in the current video mode and colours: mode 4 as
// 320 x 200 (pixel value 0 the background, 1 to 3 the palette's colours), text mode as
// 80 x 25 cells of 8 x 8 glyphs, 640 x 200. The border is the background colour.
void RenderPicture(Picture& picture);
