#include "platform/pace/pace.h"

#include <algorithm>

int SteppedPace(int level, int step) {
    return std::clamp(level + step, 0, UnthrottledLevel);
}

std::string PaceTitle(int level) {
    return "VIVARIX - " + (level == UnthrottledLevel ? std::string("unthrottled")
                                                     : std::to_string(GroupsPerFrame(level)) + "x");
}
