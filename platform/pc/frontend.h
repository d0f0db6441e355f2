#pragma once
// The interface between the emulated PC and whatever shows it: the SDL window, the web page or
// the headless script runner (frontends/). The console calls these at the moments a single-threaded
// program gives the host a turn.

#include <cstdint>
#include <functional>

// A frame of the window and the web page, 60 a second: the running field at 1x shows a group of
// generations a frame, and a recording adds a frame at most this often.
constexpr double FrameSeconds = 1.0 / 60.0;

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;

    // A key test found no key waiting. `empty_tests` counts the key tests in a row, since the
    // last key was read, that found none (1 for the first; it stops at INT_MAX). The test that
    // ends a drain (a key test found a key, the key was read, the next test found none) is not
    // one of them and is not reported. The front end may present the picture, pace the
    // program and post keys.
    virtual void KeyTestFoundNone(int empty_tests) = 0;

    // A read of a key found none waiting: return only once a key, a handed pattern, a copy
    // request or an undo, redo or reset (platform/desktop/desktop.h) has been posted, or end the
    // program.
    virtual void WaitForKey() = 0;

    // A key code was taken from the queue.
    virtual void KeyTaken() = 0;

    // One of the generations after Quit is on the screen; a front end that shows the screen
    // shows them at the pace of the running field (platform/pace/pace.h).
    virtual void ClosingGeneration() {}

    virtual void Delay(int delay_ms) = 0;
    virtual void Tone(int freq_hz) = 0; // 0: tone off
    virtual double ClockSeconds() = 0;

    // Every software interrupt and every console line, for a front end that traces them.
    virtual void Interrupt(std::uint8_t /*number*/, std::uint16_t /*ax*/, std::uint16_t /*bx*/) {}
    virtual void ConsoleLine(const char* /*text*/, int /*length*/) {}

    // The program's answer to a copy request: the text for the clipboard, where there is one.
    virtual void ClipboardText(const char* /*text*/, int /*length*/) {}

    // Where the field stands, given where a menu waits for a key, and why a request to undo, redo
    // or reset did nothing (platform/desktop/desktop.h), for a front end that shows them.
    virtual void FieldStatus(std::int64_t /*generation*/, int /*cells*/) {}
    virtual void FieldNotice(const char* /*text*/) {}
};

// Installs the front end that serves the console; nullptr detaches it.
void InstallFrontEnd(FrontEnd* front_end);

// The installed front end, or with none installed an idle one: it traces nothing, types no
// keys (a read of a key with none waiting ends the program with exit code 3), returns from
// delays at once, keeps silent, drops copied text and reads a monotonic clock that starts at 0 with
// the program.
FrontEnd& CurrentFrontEnd();

// Posts one key code into the console's queue (an extended key: 0, then its scan code).
void PostKeyCode(std::uint8_t code);
void PostExtendedKey(std::uint8_t scan_code);

// Thrown by EndProgram through the program's own frames; caught only by RunProgram.
struct ProgramEnded {
    int exit_code;
};

// Resets the emulated PC to its power-on state, runs `entry` on it and returns the exit code
// with which the program ended.
int RunProgram(const std::function<void()>& entry);
