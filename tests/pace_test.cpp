#include "platform/pace/pace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The title at each level, reached from 1x by Ctrl+F12, and the step past either end.
TEST(Pace, TitlesAndSteps) {
    const char* const titles[] = {"VIVARIX - 1x",  "VIVARIX - 2x",         "VIVARIX - 4x",
                                  "VIVARIX - 8x",  "VIVARIX - 16x",        "VIVARIX - 32x",
                                  "VIVARIX - 64x", "VIVARIX - unthrottled"};
    int level = 0;
    for (const char* title : titles) {
        EXPECT_EQ(PaceTitle(level), title) << "level " << level;
        level = SteppedPace(level, 1);
    }
    EXPECT_EQ(level, UnthrottledLevel);
    EXPECT_EQ(SteppedPace(UnthrottledLevel, -1), MaxPacedLevel);
    EXPECT_EQ(SteppedPace(0, -1), 0);
    EXPECT_EQ(GroupsPerFrame(MaxPacedLevel), 64);
}

} // namespace
