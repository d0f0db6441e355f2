// Where the picture goes in the window and how large the window opens.

#include <gtest/gtest.h>

#include "frontends/window/window_geometry.h"

namespace {

TEST(WindowGeometry, DefaultWindowFitsTheUsableArea) {
    struct Case {
        int usable_w, usable_h, picture_h;
    };
    const Case cases[] =
        {
            {1920, 1080, 720}, {1280, 1024, 720},
            {1366, 768, 600}, // a laptop: 840 x 640 and a title bar
            {1366, 738, 600},  {1024, 600, 480},
            {800, 480, 360},   {320, 240, SmallestPictureHeight},
        };
    for (const Case& c : cases) {
        const int height = DefaultPictureHeight(c.usable_w, c.usable_h);
        EXPECT_EQ(height, c.picture_h) << c.usable_w << "x" << c.usable_h;
        if (height > SmallestPictureHeight) {
            EXPECT_LE(WindowHeightFor(height) + TitleBarAllowance, c.usable_h);
            EXPECT_LE(WindowWidthFor(height), c.usable_w);
        }
        // The default window's picture is exactly that high, with its 4:3 width.
        const PictureRect area = PictureArea(WindowWidthFor(height), WindowHeightFor(height));
        EXPECT_EQ(area.h, height);
        EXPECT_EQ(area.w, height * 4 / 3);
        EXPECT_EQ(area.y, height / BorderParts);
    }
}

TEST(WindowGeometry, SmallestWindowShowsThePicture320Wide) {
    const PictureRect area =
        PictureArea(WindowWidthFor(SmallestPictureHeight), WindowHeightFor(SmallestPictureHeight));
    EXPECT_EQ(area.w, 320);
    EXPECT_EQ(area.h, 240);
}

TEST(WindowGeometry, PictureIsCentredAndKeeps4To3) {
    // Wider than 4:3: bars left and right; taller: above and below.
    const PictureRect wide = PictureArea(1920, 1080);
    EXPECT_EQ(wide.h, 1080 * 90 / 96);
    EXPECT_EQ(wide.w, wide.h * 4 / 3);
    EXPECT_EQ(wide.x, (1920 - wide.w) / 2);
    const PictureRect tall = PictureArea(800, 1200);
    EXPECT_EQ(tall.w, 800 * 90 / 126 * 4 / 3);
    EXPECT_EQ(tall.y, (1200 - tall.h) / 2);
    // A whole-number scale of mode 4 both ways: 5x across, 6x down.
    const PictureRect whole = PictureArea(1680, 1280);
    EXPECT_EQ(whole.w, 1600);
    EXPECT_EQ(whole.h, 1200);
    // Never wider than the scaler takes, however large the window.
    EXPECT_LE(PictureArea(20000, 20000).w, MaxScaledSize);
}

} // namespace
