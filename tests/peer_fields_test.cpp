// The comparison with Golly gives bgolly the fields that the benchmarks load only if the RLE
// files hold the same cells: each file read back by the program's own RLE reader. The reader
// takes at most 99 rows and moves the pattern to its top-left live cell, so the fields are read
// without their row 99, and compared from that cell on.

#include "bench/peer_fields.h"
#include "patterns/formats/format_choice.h"
#include "patterns/formats/lif_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

reference::Field WithoutLastRow(reference::Field field) {
    for (int x = 0; x < reference::Columns; ++x) {
        field.live[static_cast<std::size_t>((reference::Rows - 1) * reference::Columns + x)] = 0;
    }
    return field;
}

TEST(PeerFields, RleHoldsTheFieldsCells) {
    reference::Field corner = reference::RandomField(9, 0.4);
    corner.Set(0, 0); // the reader's offsets are then the field's coordinates
    struct Case {
        const char* name;
        reference::Field field;
    };
    std::vector<Case> cases = {{"random, live corner", WithoutLastRow(corner)}};
    for (const peer::Field& f : peer::Fields) {
        cases.push_back({f.name, WithoutLastRow(f.make())});
    }
    for (const Case& c : cases) {
        std::ostringstream rle;
        peer::WriteRle(c.field, rle);
        Pattern pattern;
        ASSERT_EQ(ParsePatternFile("FIELD.RLE", rle.str(), pattern), "") << c.name;
        int left = reference::Columns, top = reference::Rows;
        for (int y = 0; y < reference::Rows; ++y) {
            for (int x = 0; x < reference::Columns; ++x) {
                if (c.field.At(x, y)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
            }
        }
        if (top == reference::Rows) { // the empty field: nothing to line up
            EXPECT_EQ(pattern.live.count(), 0u) << c.name;
            continue;
        }
        for (int y = top; y < reference::Rows - 1; ++y) {
            for (int x = left; x < reference::Columns; ++x) {
                ASSERT_EQ(IsLive(pattern, x - left, y - top), c.field.At(x, y))
                    << c.name << ", cell (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(reference::Population(c.field), static_cast<int>(pattern.live.count())) << c.name;
    }
}

} // namespace
