// Prints the text on a mode-4 screen, read back from a display-memory dump (16384 bytes, as the
// runner's {dump} and the web page write it): 25 lines of 40 characters, each 8 x 8 cell matched
// against the adapter's glyphs by its lit pixels, '?' where none matches. web_speed.sh reads the
// speed test's figures with it.

#include "platform/pc/font.h"
#include "platform/screen/screen_buffer.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int TextColumns = 40;
constexpr int TextRows = 25;

// Row `row` of the glyph at text cell (column, line): bit 7 for its leftmost pixel, lit where the
// pixel is not 0.
std::uint8_t GlyphRow(const std::vector<std::uint8_t>& memory, int column, int line, int row) {
    const std::size_t at = ScanLineAddress(static_cast<std::size_t>(8 * line + row)) +
                           2 * static_cast<std::size_t>(column);
    unsigned bits = 0;
    for (int pixel = 0; pixel < 8; ++pixel) {
        const unsigned byte = memory[at + static_cast<std::size_t>(pixel / 4)];
        if (((byte >> (6 - 2 * (pixel % 4))) & 3u) != 0) {
            bits |= 0x80u >> pixel;
        }
    }
    return static_cast<std::uint8_t>(bits);
}

char CharacterAt(const std::vector<std::uint8_t>& memory, int column, int line) {
    std::uint8_t glyph[8];
    for (int row = 0; row < 8; ++row) {
        glyph[row] = GlyphRow(memory, column, line, row);
    }
    for (int code = 32; code < 127; ++code) {
        if (std::memcmp(glyph, Font8x8[code], sizeof glyph) == 0) {
            return static_cast<char>(code);
        }
    }
    return '?';
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vivarix_screen_text <display memory dump>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> memory{std::istreambuf_iterator<char>(in), {}};
    if (memory.size() != ScreenBufferBytes) {
        std::cerr << argv[1] << ": not a dump of " << ScreenBufferBytes << " bytes\n";
        return 1;
    }
    for (int line = 0; line < TextRows; ++line) {
        std::string text;
        for (int column = 0; column < TextColumns; ++column) {
            text += CharacterAt(memory, column, line);
        }
        std::cout << text << "\n";
    }
    return 0;
}
