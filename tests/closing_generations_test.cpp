// The generations after Quit are handed to the front end one by one, so that a window can show
// them: thirty, each a new picture, all before the video mode of the start comes back.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/frontend.h"
#include "platform/screen/screen_buffer.h"
#include "ui/program.h"

namespace {

class QuittingFrontEnd final : public FrontEnd {
  public:
    // The title page waits with key tests: the first one gets a key, later ones none.
    void KeyTestFoundNone(int) override {
        if (!title_key_typed) {
            PostKeyCode('x');
            title_key_typed = true;
        }
    }
    void WaitForKey() override { PostKeyCode('q'); }
    void KeyTaken() override {}
    void ClosingGeneration() override {
        std::vector<std::uint8_t> screen(ScreenBuffer, ScreenBuffer + ScreenBufferBytes);
        events.push_back(screen == last_screen ? "same" : "generation");
        last_screen = std::move(screen);
    }
    void Delay(int) override {}
    void Tone(int) override {}
    double ClockSeconds() override { return 0; }
    void Interrupt(std::uint8_t number, std::uint16_t ax, std::uint16_t) override {
        if (number == 0x10 && (ax >> 8) == 0x00) {
            events.push_back("mode " + std::to_string(ax & 0xFF));
        }
    }

    bool title_key_typed = false;
    std::vector<std::uint8_t> last_screen;
    std::vector<std::string> events;
};

TEST(ClosingGenerations, EachIsHandedToTheFrontEndBeforeTheModeComesBack) {
    QuittingFrontEnd front_end;
    InstallFrontEnd(&front_end);
    const int exit_code = RunProgram(VivarixMain);
    InstallFrontEnd(nullptr);
    EXPECT_EQ(exit_code, 0);

    std::vector<std::string> expected = {"mode 4"};
    expected.insert(expected.end(), 30, "generation");
    expected.push_back("mode 3"); // the text mode found at start
    EXPECT_EQ(front_end.events, expected);
}

} // namespace
