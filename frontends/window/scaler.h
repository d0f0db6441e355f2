#pragma once
// Scales the picture to the window's size, crisply: each source pixel becomes a block of
// whole output pixels, and only an output pixel that a source pixel's edge cuts through is a
// blend of the two, weighted by how much of it each covers. So a whole-number scale blends
// nothing, and any other scale blends at most one output pixel per edge along each axis.
// Pure arithmetic on 0x00RRGGBB pixels; the window front end owns the memory.

#include <cstdint>

// Largest scaled size along an axis (an 8K display's width).
constexpr int MaxScaledSize = 8192;

// How one axis maps output pixels to source pixels: output pixel i shows source pixel
// first[i], blended with first[i] + 1 by next_weight[i] / 256 (0: not blended).
struct AxisMap {
    int source_size = 0;
    int scaled_size = 0;
    std::uint16_t first[MaxScaledSize];
    std::uint16_t next_weight[MaxScaledSize]; // 0 to 255
};

// Precondition: 1 <= source_size <= 65535, 1 <= scaled_size <= MaxScaledSize. Below 1x (a
// 640-wide text page in a small window) each output pixel blends the two source pixels
// nearest its centre instead.
void BuildAxisMap(AxisMap& map, int source_size, int scaled_size);

// The output rows [first_row, end_row) that show anything of source rows [begin, end).
struct RowSpan {
    int first_row;
    int end_row;
};
RowSpan ScaledRows(const AxisMap& rows, int begin, int end);

// Writes output rows [span.first_row, span.end_row) of `source` (rows of `source_width`
// pixels) scaled by `columns` and `rows` to `out`, whose rows are `out_pitch` pixels apart;
// `out` points at output row 0, column 0. The top byte of every output pixel is set, so that
// a format with alpha shows it opaque. `scratch` holds two output rows.
void ScaleRows(const std::uint32_t* source, int source_width, const AxisMap& columns,
               const AxisMap& rows, RowSpan span, std::uint32_t* out, int out_pitch,
               std::uint32_t* scratch);

// Blends two 0x00RRGGBB pixels, `weight` / 256 of b (0 to 255), with an opaque top byte.
std::uint32_t BlendPixels(std::uint32_t a, std::uint32_t b, unsigned weight);
