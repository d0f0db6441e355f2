/*
 * Encodes a rendered picture as a PNG in memory, as RGB rows at its own size or as palette indexes
 * in 4:3, and writes it out through WriteOutputFile. Both ways fill static row buffers, aim
 * `row_pointers` at them and then call Encode. Because the buffers and `png_bytes` are shared,
 * calls must not overlap, and the reference Picture43Png returns holds its image only until the
 * next encoding.
 */
#include "platform/pictures/png.h"

#include <png.h>

#include <stdexcept>
#include <string>

#include "platform/pictures/picture.h"
#include "platform/whole_file/whole_file.h"

namespace {

// The rows of one image in the layout libpng takes: 8-bit RGB for the rendered picture,
// 8-bit palette indexes for the 4:3 one.
png_byte rgb_rows[PictureHeight][MaxPictureWidth * 3];
IndexedPicture indexed;
std::uint8_t indexes43[Picture43Height][Picture43Width];
// Sized for the taller image; RgbPng sets just the first `picture.height` entries.
png_bytep row_pointers[Picture43Height];

struct PngImage {
    int width;
    int height;
    const png_color* palette; // nullptr: RGB rows
    int palette_size;
};

std::string png_bytes; // the file being made, kept for the next one

void AppendBytes(png_structp, png_bytep data, png_size_t length) {
    png_bytes.append(reinterpret_cast<const char*>(data), length);
}

// With a null flush function libpng would fall back to its own, which expects a stdio stream.
void NoFlush(png_structp) {}

// libpng reports failures by longjmp; nothing with a destructor lives in this frame. The file
// is made in memory: only a complete one is written.
bool EncodeRows(const PngImage& image) {
    png_bytes.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // An error in a later libpng call lands here with a nonzero value, and both structs are freed.
    // The short circuit skips setjmp when `info` is null.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, nullptr, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8,
                 image.palette != nullptr ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.palette != nullptr) {
        png_set_PLTE(png, info, image.palette, image.palette_size);
    }
    png_set_rows(png, info, row_pointers);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

const std::string& Encode(const PngImage& image) {
    if (!EncodeRows(image)) {
        throw std::runtime_error("cannot make the picture");
    }
    return png_bytes;
}

const std::string& RgbPng(const Picture& picture) {
    for (int y = 0; y < picture.height; ++y) {
        // Rows lie `picture.width` pixels apart in the source but a fixed MaxPictureWidth * 3
        // bytes apart here. A pixel 0xAA5500 goes out as the bytes AA, 55, 00.
        png_byte* out = rgb_rows[y];
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t rgb = picture.pixels[y * picture.width + x];
            *out++ = static_cast<png_byte>(rgb >> 16);
            *out++ = static_cast<png_byte>(rgb >> 8);
            *out++ = static_cast<png_byte>(rgb);
        }
        row_pointers[y] = rgb_rows[y];
    }
    return Encode({picture.width, picture.height, nullptr, 0});
}

} // namespace

void WritePicturePng(const Picture& picture, const std::string& path) {
    WriteOutputFile(path, RgbPng(picture));
}

const std::string& Picture43Png(const Picture& picture) {
    IndexPicture(picture, indexed);
    Expand43(indexed, 0, 0, Picture43Width, Picture43Height, indexes43[0]);
    for (int y = 0; y < Picture43Height; ++y) {
        row_pointers[y] = indexes43[y];
    }
    // Just the first `color_count` entries are set and passed on. The array can live on the stack
    // because Encode is done with it on return.
    png_color palette[16];
    for (int i = 0; i < indexed.color_count; ++i) {
        const std::uint32_t rgb = indexed.colors[i];
        palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                      static_cast<png_byte>(rgb)};
    }
    return Encode({Picture43Width, Picture43Height, palette, indexed.color_count});
}

void WritePicture43Png(const Picture& picture, const std::string& path) {
    WriteOutputFile(path, Picture43Png(picture));
}
