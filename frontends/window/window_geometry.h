#pragma once
// Where the picture goes in the window, and how large the window opens. Pure arithmetic.

#include "frontends/window/scaler.h"

// The picture takes 4:3 of the window, framed by a border of 1/30 of its height on every side,
// as the overscan of a monitor shows the adapter's border colour.
constexpr int AspectWidth = 4;
constexpr int AspectHeight = 3;
constexpr int BorderParts = 30;

// Window sizes for a picture `height` pixels high, border included.
constexpr int WindowHeightFor(int height) {
    return height * (BorderParts + 2) / BorderParts;
}
constexpr int WindowWidthFor(int height) {
    return height * AspectWidth / AspectHeight + 2 * height / BorderParts;
}

// The smallest window keeps the picture 320 pixels wide: one window pixel per mode-4 pixel.
constexpr int SmallestPictureHeight = 320 * AspectHeight / AspectWidth;

// Room left above the window for the title bar that a window manager adds.
constexpr int TitleBarAllowance = 48;

struct PictureRect {
    int x, y, w, h;
};

// The largest 4:3 rectangle, with its border, that fits a window of w x h pixels, centred;
// at most MaxScaledSize wide.
PictureRect PictureArea(int w, int h);

// The picture height of the default window on a display whose usable area (without panels)
// is usable_w x usable_h.
int DefaultPictureHeight(int usable_w, int usable_h);
