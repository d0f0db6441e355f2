// The window's scaler: whole-number scales blend nothing, other scales blend at most one
// output pixel per source edge and axis, each by the share it covers.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "frontends/window/scaler.h"

namespace {

AxisMap columns;
AxisMap rows;

// A picture in which every pixel differs from its neighbours: four colours in a pattern.
std::vector<std::uint32_t> Checkered(int width, int height) {
    constexpr std::uint32_t Colors[] = {0x000000, 0xAA00AA, 0x00AAAA, 0xFFFFFF};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<std::size_t>(y * width + x)] = Colors[(x + 2 * y) % 4];
        }
    }
    return pixels;
}

std::vector<std::uint32_t> Scale(const std::vector<std::uint32_t>& source, int width, int height,
                                 int out_w, int out_h) {
    BuildAxisMap(columns, width, out_w);
    BuildAxisMap(rows, height, out_h);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(out_w * out_h));
    std::vector<std::uint32_t> scratch(static_cast<std::size_t>(2 * out_w));
    ScaleRows(source.data(), width, columns, rows, RowSpan{0, out_h}, out.data(), out_w,
              scratch.data());
    return out;
}

int Blended(const AxisMap& map) {
    int n = 0;
    for (int i = 0; i < map.scaled_size; ++i) {
        n += map.next_weight[i] != 0 ? 1 : 0;
    }
    return n;
}

TEST(Scaler, WholeNumberScalesBlendNothing) {
    const std::vector<std::uint32_t> source = Checkered(320, 200);
    const std::set<std::uint32_t> colors = {0xFF000000, 0xFFAA00AA, 0xFF00AAAA, 0xFFFFFFFF};
    for (const auto& [w, h] : {std::pair{320, 200}, {640, 400}, {1600, 1200}, {960, 600}}) {
        const std::vector<std::uint32_t> out = Scale(source, 320, 200, w, h);
        int foreign = 0;
        for (std::uint32_t p : out) {
            foreign += colors.count(p) == 0 ? 1 : 0;
        }
        EXPECT_EQ(foreign, 0) << w << "x" << h;
        // Nearest neighbour in blocks: output (x, y) shows source (x * 320 / w, y * 200 / h).
        EXPECT_EQ(out[static_cast<std::size_t>((h - 1) * w + w - 1)], source.back() | 0xFF000000u);
        EXPECT_EQ(out[static_cast<std::size_t>(h / 2 * w + w / 2)],
                  source[100 * 320 + 160] | 0xFF000000u);
    }
}

TEST(Scaler, OtherScalesBlendOnePixelPerEdgeByItsShare) {
    struct Case {
        int source, scaled, blended; // blended output pixels along the axis
    };
    const Case cases[] = {
        {640, 960, 320}, // 1.5x: every other edge falls inside an output pixel
        {640, 800, 480}, // 1.25x: three edges in four
        {200, 720, 160}, // 3.6x: four edges in five
        {200, 600, 0},   // 3x
        {320, 333, 318}, // just above 1x: every edge but one, whose share is below 1/256
    };
    for (const Case& c : cases) {
        BuildAxisMap(columns, c.source, c.scaled);
        EXPECT_EQ(Blended(columns), c.blended) << c.source << " to " << c.scaled;
        // Each source pixel shows; the map never goes back; a blend is the covered share.
        int previous = 0;
        for (int i = 0; i < c.scaled; ++i) {
            ASSERT_GE(columns.first[i], previous);
            ASSERT_LE(columns.first[i], previous + 1);
            previous = columns.first[i];
            // Output pixel i covers source [i * s / o, (i + 1) * s / o): the next pixel's share.
            const double right = static_cast<double>(i + 1) * c.source / c.scaled;
            const double share = (right - (columns.first[i] + 1)) * c.scaled / c.source;
            const double expected = share > 0 ? share * 256 : 0;
            EXPECT_NEAR(columns.next_weight[i], expected, 1.0) << i;
        }
        EXPECT_EQ(previous, c.source - 1);
    }
}

TEST(Scaler, HalfSizeAveragesPairs) {
    BuildAxisMap(columns, 640, 320);
    for (int i = 0; i < 320; ++i) {
        EXPECT_EQ(columns.first[i], 2 * i);
        EXPECT_EQ(columns.next_weight[i], 128);
    }
    EXPECT_EQ(BlendPixels(0x000000, 0xAAAAAA, 128), 0xFF555555u);
}

TEST(Scaler, BlendWeighsEachChannel) {
    EXPECT_EQ(BlendPixels(0x102030, 0x102030, 200), 0xFF102030u);
    EXPECT_EQ(BlendPixels(0xFF0000, 0x0000FF, 64), 0xFFBF003Fu);
    EXPECT_EQ(BlendPixels(0x00FF00, 0x000000, 0), 0xFF00FF00u);
}

TEST(Scaler, RowsOfAChangeAreAllThatShowIt) {
    BuildAxisMap(rows, 200, 720); // 3.6 output rows a source row
    const RowSpan one = ScaledRows(rows, 10, 11);
    EXPECT_EQ(one.first_row, 36); // row 10 starts on an output edge, 10 x 3.6
    EXPECT_EQ(one.end_row, 40);   // output row 39 blends rows 10 and 11
    const RowSpan all = ScaledRows(rows, 0, 200);
    EXPECT_EQ(all.first_row, 0);
    EXPECT_EQ(all.end_row, 720);

    // Scaling only those rows gives what a whole redraw gives there.
    const std::vector<std::uint32_t> before = Checkered(320, 200);
    std::vector<std::uint32_t> after = before;
    for (int x = 0; x < 320; ++x) {
        after[static_cast<std::size_t>(10 * 320 + x)] = 0x555555;
    }
    std::vector<std::uint32_t> out = Scale(before, 320, 200, 960, 720);
    std::vector<std::uint32_t> scratch(2 * 960);
    ScaleRows(after.data(), 320, columns, rows, one, out.data(), 960, scratch.data());
    EXPECT_EQ(out, Scale(after, 320, 200, 960, 720));
}

} // namespace
