#include "platform/pace/pace.h"

#include "platform/desktop/desktop.h"
#include "platform/pc/bios.h"
#include "platform/screen/screen_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// A host that records the pacer's calls, with a clock the test sets; a frame wait moves the
// clock to the deadline, as a display's frame would.
class RecordingHost final : public PacedFrontEnd {
  public:
    void Delay(int) override {}
    void Tone(int) override {}
    double ClockSeconds() override { return now_s; }

    // One group of the running field: the screen changes, then the key test finds no key.
    void RunGroup() {
        ++ScreenBuffer[0];
        KeyTestFoundNone(1);
    }

    double now_s = 0.0;
    std::vector<std::string> calls;
    int posts_after_waits = 1;   // WaitForPost calls before the host posts something
    bool posts_in_frame = false; // the host posts something while it waits for a frame

  private:
    void Present() override { calls.push_back("present"); }
    void WaitForFrame(double deadline_s) override {
        calls.push_back("frame");
        now_s = std::max(now_s, deadline_s);
        if (std::exchange(posts_in_frame, false)) {
            Posted();
        }
    }
    void TakeTurn() override { calls.push_back("turn"); }
    void WaitForPost() override {
        calls.push_back("post wait");
        if (--posts_after_waits == 0) {
            Posted();
        }
    }
    void ShowPace() override { calls.push_back("pace " + std::to_string(PaceLevel())); }
};

class Pacer : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(ScreenBuffer, 0, ScreenBufferBytes);
        ResetBios();
    }
    RecordingHost host;
};

using Calls = std::vector<std::string>;

TEST_F(Pacer, ShowsAFrameEveryGroupsPerFrameGroups) {
    const struct {
        int level;
        int groups;
        Calls calls;
    } cases[] = {
        {0, 2, {"present", "frame", "present", "frame"}},
        {1, 4, {"pace 1", "present", "frame", "present", "frame"}},
        {2, 4, {"pace 1", "pace 2", "present", "frame"}},
        {2, 3, {"pace 1", "pace 2"}},
    };
    for (const auto& c : cases) {
        RecordingHost paced;
        for (int i = 0; i < c.level; ++i) {
            paced.ChangePace(1);
        }
        for (int i = 0; i < c.groups; ++i) {
            paced.RunGroup();
        }
        EXPECT_EQ(paced.calls, c.calls) << "level " << c.level << ", " << c.groups << " groups";
    }
}

// Each frame is due a frame after the one before; one that comes late starts the count afresh.
TEST_F(Pacer, FramesFollowTheClockAndStartAfreshWhenLate) {
    host.now_s = 1.0;
    host.RunGroup(); // late for the first frame, due at 0
    EXPECT_DOUBLE_EQ(host.now_s, 1.0);
    host.RunGroup();
    EXPECT_DOUBLE_EQ(host.now_s, 1.0 + FrameSeconds);
    host.RunGroup();
    EXPECT_DOUBLE_EQ(host.now_s, 1.0 + 2 * FrameSeconds);
}

TEST_F(Pacer, UnthrottledShowsAFrameAndTakesATurnOnlyWhenOneIsDue) {
    for (int i = 0; i < UnthrottledLevel; ++i) {
        host.ChangePace(1);
    }
    host.calls.clear();
    host.RunGroup(); // due at once
    host.now_s = FrameSeconds / 2;
    host.RunGroup();
    host.now_s = FrameSeconds;
    host.RunGroup();
    EXPECT_EQ(host.calls, (Calls{"present", "turn", "present", "turn"}));
}

// The test after a frame finds the screen as the frame showed it: the program waits for a post
// as a read of a key does, and the frames count from the post on.
TEST_F(Pacer, AtRestWaitsForAPost) {
    host.RunGroup();
    host.posts_after_waits = 3;
    host.KeyTestFoundNone(1); // the screen unchanged
    EXPECT_EQ(host.calls,
              (Calls{"present", "frame", "present", "post wait", "post wait", "post wait"}));
    host.calls.clear();
    host.KeyTestFoundNone(1); // unchanged again, but no frame since the post to compare with
    EXPECT_EQ(host.calls, (Calls{"present", "frame"}));
}

// Ctrl+Z, a paste or a drop while the field runs: the run loop finds it waiting and opens the
// main menu, whose first key test finds the screen as the last frame showed it. The program has
// yet to act on the post, so it must not wait for another.
TEST_F(Pacer, NotAtRestWithAPostSinceTheFrame) {
    host.posts_in_frame = true;
    host.RunGroup();
    host.KeyTestFoundNone(1); // the screen unchanged
    EXPECT_EQ(host.calls, (Calls{"present", "frame", "present", "frame"}));
}

// A running field that stands still is run on until the run loop has found its period, so that
// the title can say it; then it rests.
TEST_F(Pacer, ARunningFieldRestsOnceItsPeriodIsFound) {
    const auto still_group = [&] {
        FieldGeneration += 3;
        host.KeyTestFoundNone(1);
    };
    host.RunGroup();
    host.posts_after_waits = 1;
    for (int i = 0; i < 5; ++i) {
        still_group();
    }
    Calls paced;
    for (int frame = 0; frame < 6; ++frame) {
        paced.insert(paced.end(), {"present", "frame"});
    }
    EXPECT_EQ(host.calls, paced) << "the period is not known yet";
    FieldPeriod = 1;
    host.calls.clear();
    still_group();
    EXPECT_EQ(host.calls, (Calls{"present", "post wait"}));
    FieldPeriod = 0;
    FieldGeneration = 0;
}

TEST_F(Pacer, NotAtRestWhenTheVideoStateChangedOrAKeyWasTaken) {
    host.RunGroup();
    SetBiosCursor(5, 5); // the screen the same, the cursor moved
    host.KeyTestFoundNone(1);
    host.KeyTaken();
    host.KeyTestFoundNone(1);
    for (const std::string& call : host.calls) {
        EXPECT_NE(call, "post wait");
    }
}

// The closing generations run on a field that may repeat itself, and nothing will post: a group
// of three is paced as a running group is, and the program never waits for a key there.
TEST_F(Pacer, ClosingGenerationsArePacedAndNeverWaitForAKey) {
    host.ChangePace(1); // 2x: a frame every two groups
    host.calls.clear();
    for (int i = 0; i < 30; ++i) {
        host.ClosingGeneration();
    }
    Calls expected;
    for (int frame = 0; frame < 5; ++frame) {
        expected.insert(expected.end(), {"present", "frame"});
    }
    EXPECT_EQ(host.calls, expected);
}

TEST_F(Pacer, AKeyTakenShowsTheProgressOncePerFrame) {
    host.KeyTaken(); // due at once
    host.KeyTaken();
    host.now_s = FrameSeconds;
    host.KeyTaken();
    EXPECT_EQ(host.calls, (Calls{"present", "turn", "present", "turn"}));
}

TEST_F(Pacer, AWaitForAKeyShowsThePictureAndEndsAtAPost) {
    host.posts_after_waits = 2;
    host.WaitForKey();
    EXPECT_EQ(host.calls, (Calls{"present", "post wait", "post wait"}));
}

} // namespace
