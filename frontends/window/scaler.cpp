/*
 * Scales a picture to another size by blending neighbouring source pixels, with the arithmetic for
 * positions done ahead of the pixels. BuildAxisMap works out, for one axis, which source pixel an
 * output pixel starts from and how much of the next one it takes. ScaledRows uses the row map to
 * find the output rows that a range of source rows affects, and ScaleRows redraws just that span,
 * first across the columns, then between rows.
 */
#include "frontends/window/scaler.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t Opaque = 0xFF000000u;

void ScaleRow(const std::uint32_t* source, const AxisMap& columns, std::uint32_t* out) {
    for (int x = 0; x < columns.scaled_size; ++x) {
        const std::uint32_t* at = source + columns.first[x];
        const unsigned weight = columns.next_weight[x];
        // Weight 0 must not touch at[1]: at the last source column it would lie past the row's
        // end.
        out[x] = weight == 0 ? (at[0] | Opaque) : BlendPixels(at[0], at[1], weight);
    }
}

} // namespace

// Takes a weight of 0 to 255, the share of b in 256ths; the inputs' alpha is dropped. Blending 0
// with 255 at 128 gives 255 * 128 >> 8 = 127.
std::uint32_t BlendPixels(std::uint32_t a, std::uint32_t b, unsigned weight) {
    // Red and blue in one lane, green in the other: two multiplies a pixel.
    const std::uint32_t keep = 256 - weight;
    // The two shares add up to 256, so red peaks at 0xFF000000 and can't overflow the word. Red's
    // fraction lands between the lanes after the shift, and the mask below removes it.
    const std::uint32_t rb = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8;
    const std::uint32_t g = ((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u) | Opaque;
}

void BuildAxisMap(AxisMap& map, int source_size, int scaled_size) {
    map.source_size = source_size;
    map.scaled_size = scaled_size;
    const long long src = source_size;
    const long long out = scaled_size;
    for (long long i = 0; i < out; ++i) {
        long long first = 0;
        long long weight = 0;
        if (out >= src) {
            // Output pixel i covers [i * src, (i + 1) * src) in units of 1 / out source
            // pixels; it holds a source edge when the next source pixel starts inside it.
            first = i * src / out;
            const long long edge = (first + 1) * out;
            // Scaling 2 to 3, pixel 1 covers [2, 4) with the edge at 3: weight (4 - 3) * 256 / 2 =
            // 128, half of each source pixel. Pixel 0 ends at 2, before the edge, and stays sharp.
            if ((i + 1) * src > edge && first + 1 < src) {
                weight = ((i + 1) * src - edge) * 256 / src;
            }
        } else {
            // The centre of output pixel i, in 1/(2 out) source pixels, less half a pixel.
            const long long centre = (2 * i + 1) * src - out;
            first = std::max(0LL, centre / (2 * out));
            weight = centre < 0 ? 0 : (centre % (2 * out)) * 256 / (2 * out);
            if (first + 1 >= src) {
                first = src - 1;
                weight = 0;
            }
        }
        // Sixteen bits hold the index, so a source axis may have at most 65536 pixels.
        map.first[i] = static_cast<std::uint16_t>(first);
        map.next_weight[i] = static_cast<std::uint16_t>(std::min(weight, 255LL));
    }
}

// Takes source rows [begin, end). A blended output row also depends on the row after its first:
// scaling 2 rows to 3, a change in row 1 alone gives the span 1 to 3, end excluded.
RowSpan ScaledRows(const AxisMap& rows, int begin, int end) {
    RowSpan span{rows.scaled_size, 0};
    for (int y = 0; y < rows.scaled_size; ++y) {
        const int last = rows.first[y] + (rows.next_weight[y] != 0 ? 1 : 0);
        if (last >= begin && rows.first[y] < end) {
            span.first_row = std::min(span.first_row, y);
            span.end_row = y + 1;
        }
    }
    // No output row was hit: {0, 0} makes the loop in ScaleRows do nothing.
    if (span.end_row == 0) {
        span.first_row = 0;
    }
    return span;
}

// `out` points at output row 0, not at the span's first; out_pitch counts pixels, not bytes;
// `scratch` needs room for two output rows.
void ScaleRows(const std::uint32_t* source, int source_width, const AxisMap& columns,
               const AxisMap& rows, RowSpan span, std::uint32_t* out, int out_pitch,
               std::uint32_t* scratch) {
    const int width = columns.scaled_size;
    const std::size_t row_bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(width);
    std::uint32_t* upper = scratch;
    std::uint32_t* lower = scratch + width;
    // Starting at -1 keeps the span's first row from being copied from the line above, which this
    // call has not drawn.
    int previous_pure = -1; // the source row the previous output row shows unblended
    for (int y = span.first_row; y < span.end_row; ++y) {
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * out_pitch;
        const int first = rows.first[y];
        const unsigned weight = rows.next_weight[y];
        if (weight == 0) {
            if (first == previous_pure) {
                std::memcpy(line, line - out_pitch, row_bytes);
            } else {
                ScaleRow(source + first * source_width, columns, line);
                previous_pure = first;
            }
            continue;
        }
        ScaleRow(source + first * source_width, columns, upper);
        ScaleRow(source + (first + 1) * source_width, columns, lower);
        for (int x = 0; x < width; ++x) {
            line[x] = upper[x] == lower[x] ? upper[x] : BlendPixels(upper[x], lower[x], weight);
        }
        // The line just drawn is a blend, so the next row must not copy it as a pure one.
        previous_pure = -1;
    }
}
