#pragma once
// A front end for the platform's tests: a clock that stands still, and a record of what the
// emulated PC reported.

#include <functional>
#include <string>
#include <vector>

#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/frontend.h"
#include "platform/screen/screen_buffer.h"

class FakeFrontEnd final : public FrontEnd {
  public:
    FakeFrontEnd() { InstallFrontEnd(this); }
    ~FakeFrontEnd() override { InstallFrontEnd(nullptr); }
    FakeFrontEnd(const FakeFrontEnd&) = delete;
    FakeFrontEnd& operator=(const FakeFrontEnd&) = delete;

    void KeyTestFoundNone(int empty_tests) override { empty_test_counts.push_back(empty_tests); }
    // A read of a key with none waiting: `on_wait` may post one; without it the program ends.
    void WaitForKey() override {
        if (on_wait) {
            on_wait();
        } else {
            EndProgram(3);
        }
    }
    void KeyTaken() override { ++keys_taken; }
    void Delay(int delay_ms) override { delays_ms.push_back(delay_ms); }
    void Tone(int freq_hz) override { tones_hz.push_back(freq_hz); }
    double ClockSeconds() override { return clock_seconds; }
    void Interrupt(std::uint8_t number, std::uint16_t ax, std::uint16_t bx) override {
        interrupts.push_back({number, ax, bx});
    }
    void ConsoleLine(const char* text, int length) override {
        console_lines.emplace_back(text, static_cast<std::size_t>(length));
    }

    struct InterruptCall {
        std::uint8_t number;
        std::uint16_t ax, bx;
    };

    std::function<void()> on_wait;
    double clock_seconds = 0;
    std::vector<int> empty_test_counts;
    int keys_taken = 0;
    std::vector<int> delays_ms;
    std::vector<int> tones_hz;
    std::vector<InterruptCall> interrupts;
    std::vector<std::string> console_lines;
};

// One interrupt call with AX and BX set, as the program makes them.
inline Registers Interrupt(std::uint8_t number, std::uint16_t ax, std::uint16_t bx = 0) {
    BiosRegisters.AX = ax;
    BiosRegisters.BX = bx;
    CallInterrupt(number, BiosRegisters);
    return BiosRegisters;
}

// The byte of a mode-4 scan line, as the adapter interleaves the two banks.
inline std::uint8_t& LineByte(std::uint8_t* memory, int scan_line, int byte) {
    return memory[ScanLineAddress(static_cast<std::size_t>(scan_line)) +
                  static_cast<std::size_t>(byte)];
}

// The pixel value at (x, y) of the mode-4 screen.
inline int PixelAt(const std::uint8_t* memory, int x, int y) {
    const std::uint8_t byte = LineByte(const_cast<std::uint8_t*>(memory), y, x / 4);
    return (byte >> (6 - 2 * (x % 4))) & 3;
}
