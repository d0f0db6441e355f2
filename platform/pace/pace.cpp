#include "platform/pace/pace.h"

#include "platform/desktop/desktop.h"
#include "platform/pc/bios.h"
#include "platform/screen/screen_buffer.h"

#include <algorithm>
#include <cstring>

namespace {

// The run loop's group: three generations between key tests.
constexpr int GenerationsPerGroup = 3;

// The program as the last frame showed it.
std::uint8_t frame_screen[ScreenBufferBytes];
VideoState frame_video;

bool SameVideoState(const VideoState& a, const VideoState& b) {
    return a.mode == b.mode && a.background == b.background && a.palette == b.palette &&
           a.cursor_column == b.cursor_column && a.cursor_row == b.cursor_row &&
           a.bright_palette == b.bright_palette;
}

} // namespace

int SteppedPace(int level, int step) {
    return std::clamp(level + step, 0, UnthrottledLevel);
}

std::string PaceTitle(int level) {
    return "VIVARIX - " + (level == UnthrottledLevel ? std::string("unthrottled")
                                                     : std::to_string(GroupsPerFrame(level)) + "x");
}

void PacedFrontEnd::KeyTestFoundNone(int) {
    if (AtRest()) {
        // A loop that only tests for a key, or a field that repeats itself from one group of
        // generations to the next.
        AwaitPost();
        return;
    }
    PaceGroup();
}

void PacedFrontEnd::ClosingGeneration() {
    if (++closing_generations_ % GenerationsPerGroup == 0) {
        PaceGroup();
    }
}

void PacedFrontEnd::WaitForKey() {
    AwaitPost();
}

void PacedFrontEnd::AwaitPost() {
    Present();
    const unsigned long posted = posts_;
    while (posts_ == posted) {
        WaitForPost();
    }
    // The pace counts from the post on: the program has done nothing while it waited.
    groups_this_frame_ = 0;
    next_frame_s_ = ClockSeconds() + FrameSeconds;
    frame_screen_ = false;
}

void PacedFrontEnd::KeyTaken() {
    frame_screen_ = false;
    // Keys typed ahead never leave the program waiting; show its progress all the same.
    PresentIfDue();
}

void PacedFrontEnd::ChangePace(int step) {
    level_ = SteppedPace(level_, step);
    groups_this_frame_ = 0;
    ShowPace();
}

void PacedFrontEnd::PaceGroup() {
    if (level_ < UnthrottledLevel) {
        if (++groups_this_frame_ < GroupsPerFrame(level_)) {
            return;
        }
        ShowFrame();
        WaitForFrame(next_frame_s_);
        groups_this_frame_ = 0;
        next_frame_s_ += FrameSeconds;
        if (const double now = ClockSeconds(); next_frame_s_ < now) {
            // Fallen behind (a slow machine, a moved window): start afresh instead of racing.
            next_frame_s_ = now + FrameSeconds;
        }
    } else if (ClockSeconds() >= next_frame_s_) {
        // Flat out, but the host still takes keys and shows about 60 frames a second.
        ShowFrame();
        TakeTurn();
        next_frame_s_ = ClockSeconds() + FrameSeconds;
    }
}

void PacedFrontEnd::ShowFrame() {
    Present();
    std::memcpy(frame_screen, ScreenBuffer, ScreenBufferBytes);
    frame_video = CurrentVideoState();
    frame_generation_ = FieldGeneration;
    frame_screen_ = true;
}

void PacedFrontEnd::PresentIfDue() {
    if (const double now = ClockSeconds(); now >= next_frame_s_) {
        Present();
        TakeTurn();
        next_frame_s_ = now + FrameSeconds;
    }
}

// The test after a frame sees what the frame showed: what the program did between them changed
// nothing a person can see, and doing it again will not either. One comparison a frame, so that
// a running field pays next to nothing for it. A running field that stands still is run on
// until the run loop has found its period (a few dozen groups at most), so that the title can
// say it.
bool PacedFrontEnd::AtRest() {
    if (!frame_screen_) {
        return false;
    }
    frame_screen_ = false;
    if (FieldGeneration != frame_generation_ && FieldPeriod == 0) {
        return false;
    }
    return SameVideoState(CurrentVideoState(), frame_video) &&
           std::memcmp(ScreenBuffer, frame_screen, ScreenBufferBytes) == 0;
}
