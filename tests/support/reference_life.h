#pragma once
// A per-cell model of the field, written for plainness, not speed: the tests check the
// table-driven steps against it and the benchmarks time it for comparison.
//
// The field is one strip of 16,000 cells, n = 160y + x. The eight neighbours of cell n are
// n - 161, n - 160, n - 159, n - 1, n + 1, n + 159, n + 160 and n + 161, so the rows join end
// to end and nothing wraps from bottom to top. Cells 0 to 3 and the cell before cell 0 always
// count as dead. The steps recompute rows 1 to 96, the word-at-a-time variant rows 1 to 98;
// the other rows only count. (Rows 1 to 96 reach no further down than n + 161 = (0, 98).)

#include "platform/screen/screen_buffer.h"

#include <cstddef>
#include <cstdint>
#include <random>

namespace reference {

constexpr int Columns = 160;
constexpr int Rows = 100;
constexpr int Cells = Columns * Rows;

enum class Topology {
    Step,       // StepBuffered, StepDirect: rows 1 to 96
    WordAtATime // WordHorizontalPass + WordVerticalPass: rows 1 to 98
};

struct Field {
    std::uint8_t live[Cells] = {}; // a plain array: the tests run this in unoptimised builds

    bool operator==(const Field&) const = default;
    bool At(int x, int y) const { return live[static_cast<std::size_t>(y * Columns + x)] != 0; }
    void Set(int x, int y) { live[static_cast<std::size_t>(y * Columns + x)] = 1; }
};

constexpr int LastRow(Topology topology) {
    return topology == Topology::Step ? 96 : 98;
}

inline int LiveNeighbours(const Field& field, int n, Topology topology) {
    static constexpr int Offsets[] = {-161, -160, -159, -1, 1, 159, 160, 161};
    // The word-at-a-time variant ends its sums with an empty last word: the last four cells
    // of row 98 see nothing in row 99.
    const bool blind_below =
        topology == Topology::WordAtATime && n >= 98 * Columns + 156 && n < 99 * Columns;
    const int end = blind_below ? 99 * Columns : Cells;
    int count = 0;
    for (const int d : Offsets) {
        const int m = n + d;
        if (m >= 4 && m < end) {
            count += field.live[m];
        }
    }
    return count;
}

inline Field Next(const Field& field, Topology topology) {
    Field next = field;
    for (int n = Columns; n < (LastRow(topology) + 1) * Columns; ++n) {
        const int neighbours = LiveNeighbours(field, n, topology);
        const bool alive = field.live[static_cast<std::size_t>(n)] != 0;
        next.live[static_cast<std::size_t>(n)] =
            (neighbours == 3 || (alive && neighbours == 2)) ? 1 : 0;
    }
    return next;
}

inline int Population(const Field& field) {
    int count = 0;
    for (const std::uint8_t cell : field.live) {
        count += cell;
    }
    return count;
}

// Each cell live with the given probability, the same field for the same seed.
inline Field RandomField(unsigned seed, double density) {
    std::mt19937 random(seed);
    std::bernoulli_distribution live(density);
    Field field;
    for (auto& cell : field.live) {
        cell = live(random) ? 1 : 0;
    }
    return field;
}

// Cell (x, y) is the left pixel 2x of even scan line 2y, four pixels to a byte with the
// leftmost in bits 7-6: byte 80y + x / 2, and a live cell has pixel value 2, bit 7 or bit 3.
inline std::size_t LiveByte(int x, int y) {
    return ScanLineAddress(static_cast<std::size_t>(2 * y)) + static_cast<std::size_t>(x / 2);
}
inline std::uint8_t LiveBit(int x) {
    return x % 2 == 0 ? 0x80 : 0x08;
}

inline Field ReadScreen() {
    Field field;
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x) {
            if ((ScreenBuffer[LiveByte(x, y)] & LiveBit(x)) != 0) {
                field.Set(x, y);
            }
        }
    }
    return field;
}

// Writes the field as clean nibbles (8 or 0) into the even bank of the screen.
inline void WriteScreen(const Field& field) {
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x) {
            std::uint8_t& byte = ScreenBuffer[LiveByte(x, y)];
            const std::uint8_t nibble_mask = x % 2 == 0 ? 0xF0 : 0x0F;
            byte = static_cast<std::uint8_t>(byte & ~nibble_mask);
            if (field.At(x, y)) {
                byte = static_cast<std::uint8_t>(byte | LiveBit(x));
            }
        }
    }
}

} // namespace reference
