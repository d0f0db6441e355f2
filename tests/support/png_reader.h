#pragma once
// Pictures read back with libpng, an independent reader of what the program writes.

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace png_reader {

struct PngPixels {
    int width = 0; // 0 when the file could not be read
    int height = 0;
    int palette_size = 0;
    std::vector<std::uint32_t> rgb; // 0x00RRGGBB, row by row

    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

inline PngPixels ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    PngPixels result;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return result;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    const int palette_size = static_cast<int>(image.colormap_entries);
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        return result;
    }
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.palette_size = palette_size;
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        result.rgb.push_back(
            static_cast<std::uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
    }
    return result;
}

} // namespace png_reader
