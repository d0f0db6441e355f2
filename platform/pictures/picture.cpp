/*
 * Turns a rendered picture into palette indexes and blows any rectangle of it up to the 4:3 size.
 * IndexPicture comes first, because Expand43 reads the indexes and colours' layout it fills.
 * Column43 and Row43 give the edges that Expand43's rectangle must use to match whole rendered
 * pixels. No state is kept between calls.
 */
#include "platform/pictures/picture.h"

#include <algorithm>
#include <cstring>
#include <iterator>

void IndexPicture(const Picture& picture, IndexedPicture& indexed) {
    indexed.width = picture.width;
    indexed.color_count = picture.color_count;
    std::copy(std::begin(picture.colors), std::end(picture.colors), indexed.colors);
    // Neighbours mostly share a colour: look at the last one found before searching.
    std::uint32_t last_rgb = picture.colors[0];
    std::uint8_t last_index = 0;
    const int count = picture.width * picture.height;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t rgb = picture.pixels[i];
        if (rgb != last_rgb) {
            last_rgb = rgb;
            const std::uint32_t* end = picture.colors + picture.color_count;
            // The pixel's colour has to be among the first color_count colours, because the index
            // is the position where the search stops.
            last_index =
                static_cast<std::uint8_t>(std::find(picture.colors, end, rgb) - picture.colors);
        }
        indexed.indexes[i] = last_index;
    }
}

int Column43(int x, int width) {
    return x * (Picture43Width / width);
}

int Row43(int y) {
    // 4:3 row r shows rendered row r * 200 / 960, rounded down: row y begins at y * 4.8, rounded
    // up.
    return (y * Picture43Height + PictureHeight - 1) / PictureHeight;
}

void Expand43(const IndexedPicture& picture, int left, int top, int width, int height,
              std::uint8_t* out) {
    const int factor = Picture43Width / picture.width;
    int last_row = -1;
    for (int y = top; y < top + height; ++y) {
        std::uint8_t* line = out + static_cast<std::ptrdiff_t>(y - top) * width;
        const int row = y * PictureHeight / Picture43Height;
        // A rendered row fills 4 or 5 lines, so repeats are copied from the line above. The start
        // value -1 makes the first line a real expansion, even when `top` falls inside a rendered
        // row.
        if (row == last_row) {
            std::memcpy(line, line - width, static_cast<std::size_t>(width));
            continue;
        }
        last_row = row;
        const std::uint8_t* source = picture.indexes + row * picture.width;
        for (int x = left; x < left + width; ++x) {
            *line++ = source[x / factor];
        }
    }
}
