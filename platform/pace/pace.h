#pragma once
// The pace of the running field, as both front ends keep it: levels 0 to MaxPacedLevel show 1,
// 2, 4, ... 64 groups of generations per frame; the level above them runs unthrottled.

#include <string>

constexpr int MaxPacedLevel = 6;
constexpr int UnthrottledLevel = MaxPacedLevel + 1;

// Groups of generations a frame shows at a paced level.
constexpr int GroupsPerFrame(int level) {
    return 1 << level;
}

// The level one Ctrl+F12 (+1) or Ctrl+F11 (-1) makes of `level`; it stops at either end.
int SteppedPace(int level, int step);

// The title that shows the pace: "VIVARIX - 2x", "VIVARIX - unthrottled".
std::string PaceTitle(int level);
