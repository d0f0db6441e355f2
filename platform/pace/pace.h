#pragma once
// The pace of the running field, as the window and the page keep it: levels 0 to MaxPacedLevel
// show 1, 2, 4, ... 64 groups of generations per frame; the level above them runs unthrottled.

#include "platform/pc/frontend.h"

#include <cstdint>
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

// A front end that shows the program's picture and paces it there: the window and the web page.
// It takes the program's waits (an empty key test, a closing generation, a read of a key with
// none waiting) and gives the host its turns through the hooks below.
class PacedFrontEnd : public FrontEnd {
  public:
    // Paced: a frame every GroupsPerFrame groups, then the host's turn until the frame is due.
    // Unthrottled: the picture and a short turn once a frame. At rest (the test after a frame
    // finds the screen as the frame showed it, no key taken between, and a running field's
    // period found), nothing will change before a key comes: the program waits for one as a
    // read does.
    void KeyTestFoundNone(int empty_tests) override;
    // A group of closing generations at the pace of the running field; never waits for a key.
    void ClosingGeneration() override;
    void WaitForKey() override;
    void KeyTaken() override;

    int PaceLevel() const { return level_; }
    void ChangePace(int step); // Ctrl+F12: +1, Ctrl+F11: -1
    // A key, a pattern or a request has been posted: a wait for a key ends, and the program is
    // not at rest before it has seen it (a pattern or a request posted while the field runs
    // opens the main menu, whose first key test must not wait for yet another post).
    void Posted() {
        ++posts_;
        frame_screen_ = false;
    }

  protected:
    bool ShowsClosingGenerations() const { return closing_generations_ > 0; }

    // Shows the picture where it changed.
    virtual void Present() = 0;
    // Gives the host its turn until the frame due at `deadline_s` (ClockSeconds).
    virtual void WaitForFrame(double deadline_s) = 0;
    // Gives the host a turn and comes back at once.
    virtual void TakeTurn() = 0;
    // Gives the host its turn until something may have been posted, or a while has passed.
    virtual void WaitForPost() = 0;
    // The pace changed: the title shows it.
    virtual void ShowPace() = 0;

  private:
    void PaceGroup();
    void AwaitPost();
    void ShowFrame();
    void PresentIfDue();
    bool AtRest();

    int level_ = 0;
    int groups_this_frame_ = 0;         // groups since the last frame
    double next_frame_s_ = 0.0;         // when the next frame is due
    unsigned long posts_ = 0;           // keys, patterns and requests posted so far
    bool frame_screen_ = false;         // the last frame's screen kept, none taken or posted since
    std::int64_t frame_generation_ = 0; // FieldGeneration at the last frame
    int closing_generations_ = 0;
};
