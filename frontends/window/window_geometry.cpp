#include "frontends/window/window_geometry.h"

#include <algorithm>

namespace {

// The default picture is the largest of these heights whose window fits. They are the sizes
// at which both pictures scale with few blended pixels: the 640-wide text pages 1.5x, 1.25x,
// 1x, 0.75x across and 3.6x, 3x, 2.4x, 1.8x down (heights in between blend two to five
// times as many of the title page's pixels).
constexpr int DefaultPictureHeights[] = {720, 600, 480, 360};

} // namespace

PictureRect PictureArea(int w, int h) {
    // Width and height of picture and border in units of picture height / (3 * BorderParts);
    // whole numbers throughout, so that the default window's picture has exactly its height.
    const int units_w = AspectWidth * BorderParts + 2 * AspectHeight;
    const int units_h = AspectHeight * BorderParts + 2 * AspectHeight;
    const int picture_units_h = AspectHeight * BorderParts;
    const int area_h =
        std::max(0, std::min({h * picture_units_h / units_h, w * picture_units_h / units_w,
                              MaxScaledSize * AspectHeight / AspectWidth}));
    const int area_w = area_h * AspectWidth / AspectHeight;
    return PictureRect{(w - area_w) / 2, (h - area_h) / 2, area_w, area_h};
}

int DefaultPictureHeight(int usable_w, int usable_h) {
    for (const int height : DefaultPictureHeights) {
        if (WindowHeightFor(height) + TitleBarAllowance <= usable_h &&
            WindowWidthFor(height) <= usable_w) {
            return height;
        }
    }
    return SmallestPictureHeight;
}
