/*
 * Writes a picture to a PNG file: the packed pixels are spread into static RGB rows, and libpng is
 * then given pointers to those rows. The buffers are shared by all calls, so only one picture can
 * be written at a time, and it must fit MaxPictureWidth by PictureHeight.
 */
#include "platform/headless/png.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

namespace {

// One picture as 8-bit RGB rows, the layout libpng takes.
png_byte rgb_rows[PictureHeight][MaxPictureWidth * 3];
png_bytep row_pointers[PictureHeight];

// libpng reports failures by longjmp; nothing with a destructor lives in this frame.
bool WriteRows(std::FILE* file, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first called; a later libpng failure comes back here with another value,
    // and both structures are freed.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, row_pointers);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void WritePicturePng(const Picture& picture, const std::string& path) {
    for (int y = 0; y < picture.height; ++y) {
        png_byte* out = rgb_rows[y];
        for (int x = 0; x < picture.width; ++x) {
            // The colour is 0xRRGGBB: 0x112233 goes out as bytes 11h, 22h, 33h.
            const std::uint32_t rgb = picture.pixels[y * picture.width + x];
            *out++ = static_cast<png_byte>(rgb >> 16);
            *out++ = static_cast<png_byte>(rgb >> 8);
            *out++ = static_cast<png_byte>(rgb);
        }
        row_pointers[y] = rgb_rows[y];
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path);
    }
    const bool written = WriteRows(file, picture.width, picture.height);
    // fclose stands first so that the file is closed even when the rows failed; it also reports
    // buffered bytes that could not be written.
    if (std::fclose(file) != 0 || !written) {
        throw std::runtime_error("cannot write " + path);
    }
}
