// The bound that the benchmarks measure the step against must compute the step's generation:
// each of its builds against the per-cell model, over fields whose gliders and debris cross the
// row ends and reach the border rows.

#include "bench/bitsliced_bound.h"

#include "tests/support/reference_life.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

reference::Field Read(bound::Strip& strip) {
    reference::Field field;
    const std::uint8_t* bits = strip.Bits();
    for (int n = 0; n < reference::Rows * reference::Columns; ++n) {
        field.live[static_cast<std::size_t>(n)] =
            static_cast<std::uint8_t>((unsigned{bits[n / 8]} >> (n % 8)) & 1u);
    }
    return field;
}

TEST(BitSlicedBound, SameAsPerCellModel) {
    for (int b = 0; b < bound::BuildCount; ++b) {
        const bound::Build& build = bound::Builds[b];
        if (!build.available()) {
            continue;
        }
        for (const unsigned seed : {1u, 2u}) {
            reference::Field model = reference::RandomField(seed, 0.35);
            model.Set(1, 0); // cells 0 to 3 count as dead
            static bound::Strip strips[2];
            bound::Load(model, strips[0]);
            strips[1] = strips[0];
            for (int g = 1; g <= 60; ++g) {
                build.generation(strips[(g - 1) % 2].Bits(), strips[g % 2].Bits());
                model = reference::Next(model, reference::Topology::Step);
                const reference::Field bits = Read(strips[g % 2]);
                ASSERT_EQ(std::memcmp(bits.live + 4, model.live + 4, sizeof model.live - 4), 0)
                    << build.name << ", seed " << seed << ", generation " << g;
            }
        }
    }
}

} // namespace
