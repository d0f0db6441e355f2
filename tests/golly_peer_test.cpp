// A peer reads what the write dialog writes: bgolly (Debian's golly package, installed by
// scripts/setup.sh) reads each RLE and plaintext file and writes the pattern back as RLE, which
// must hold the same cells as the saved area.

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

#include "patterns/formats/format_choice.h"
#include "patterns/pattern_dialogs.h"
#include "tests/support/golly.h"
#include "tests/support/lif_dialog_fixture.h"

using namespace lif_test;

namespace {

// The cells moved so that the leftmost live column and the topmost live row are 0.
CellSet AtOrigin(const CellSet& cells) {
    int left = GridColumns;
    int top = GridRows;
    for (Cell c : cells) {
        left = std::min(left, c.x);
        top = std::min(top, c.y);
    }
    return Shifted(cells, -left, -top);
}

struct Area {
    const char* what;
    CellSet field;
    int x1, y1, x2, y2; // the area saved
};

CellSet RandomCells(unsigned seed, int count) {
    std::mt19937 random(seed);
    CellSet cells;
    for (int i = 0; i < count; ++i) {
        cells.insert({static_cast<int>(random() % 160), 1 + static_cast<int>(random() % 99)});
    }
    return cells;
}

TEST(GollyPeer, ReadsEveryRleAndPlaintextFileTheWriteDialogWrites) {
    ASSERT_EQ(access(golly::Bgolly, X_OK), 0) << "bgolly is missing: run scripts/setup.sh --tests";
    CellSet runs; // long runs, and rows without live cells between live ones
    for (int x = 10; x < 150; ++x) {
        if (x % 37 != 0) {
            runs.insert({x, 20});
        }
    }
    runs.insert({{10, 24}, {149, 60}, {80, 61}});
    const Area areas[] = {
        {"glider", {{41, 50}, {42, 51}, {40, 52}, {41, 52}, {42, 52}}, 40, 50, 42, 52},
        {"long runs and empty rows", runs, 5, 15, 155, 70},
        {"a random area", RandomCells(7, 600), 13, 8, 120, 77},
        {"the whole field", RandomCells(8, 4000), 0, 1, 159, 99},
    };
    for (const Area& area : areas) {
        CellSet expected;
        for (Cell c : area.field) {
            if (c.x >= area.x1 && c.x <= area.x2 && c.y >= area.y1 && c.y <= area.y2) {
                expected.insert(c);
            }
        }
        expected = AtOrigin(expected);
        for (const char* name : {"AREA.RLE", "AREA.CELLS"}) {
            SCOPED_TRACE(std::string(area.what) + ", " + name);
            ScratchFolder folder;
            RunDialog(WriteLifeFile, area.field,
                      std::string("Peer{Enter}") + name + "{Enter}" +
                          Moves(40, 50, area.x1, area.y1) + " " +
                          Moves(area.x1, area.y1, area.x2, area.y2) + " ",
                      folder.path());
            ASSERT_TRUE(golly::RunBgolly(folder / name, folder / "OUT.rle"));
            Pattern peer;
            ASSERT_EQ(ParsePatternFile("OUT.rle", FileText(folder / "OUT.rle"), peer), "");
            EXPECT_EQ(PatternCells(peer), expected);
            Pattern own;
            ASSERT_EQ(ParsePatternFile(name, FileText(folder / name), own), "");
            EXPECT_EQ(PatternCells(own), expected);
        }
    }
}

} // namespace
