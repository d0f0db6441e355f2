/*
 * Keeps one front end for the whole process and runs the emulated program against it. RunProgram
 * resets the machine state before it calls the entry; a ProgramEnded thrown in any nested call, as
 * EndProgram does, comes back as its exit code, and a plain return gives 0.
 */
#include "platform/pc/frontend.h"

#include <chrono>

#include "platform/pc/bios.h"
#include "platform/pc/console.h"

namespace {

using Clock = std::chrono::steady_clock;

class IdleFrontEnd final : public FrontEnd {
  public:
    void KeyTestFoundNone(int) override {}
    // Nothing will ever post a key: waiting would never end.
    void WaitForKey() override { EndProgram(3); }
    void KeyTaken() override {}
    void Delay(int) override {}
    void Tone(int) override {}
    double ClockSeconds() override {
        return std::chrono::duration<double>(Clock::now() - origin).count();
    }

    void RestartClock() { origin = Clock::now(); }

  private:
    Clock::time_point origin = Clock::now();
};

IdleFrontEnd idle_front_end;
FrontEnd* installed = nullptr;

} // namespace

// Only the pointer is kept, so the object must outlive its installation or be detached first.
void InstallFrontEnd(FrontEnd* front_end) {
    installed = front_end;
}

FrontEnd& CurrentFrontEnd() {
    if (installed != nullptr) {
        return *installed;
    }
    return idle_front_end;
}

int RunProgram(const std::function<void()>& entry) {
    ResetBios();
    ResetConsole();
    BiosRegisters = Registers{};
    idle_front_end.RestartClock();
    try {
        entry();
    } catch (const ProgramEnded& ended) {
        return ended.exit_code;
    }
    return 0;
}
