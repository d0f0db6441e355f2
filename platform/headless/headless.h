#pragma once
// The headless front end: runs the program on the emulated PC with keys from a script.
//
// Script syntax: characters stand for themselves; {F1} ... {F10}, {Up} {Down} {Left} {Right}
// {Home} {End} {PgUp} {PgDn} {Ins} {Del} {Enter} {Esc} {Tab} {Backspace} {Space} name keys;
// {wait N} makes the next key wait for N empty key tests; {shot FILE.png} and {dump FILE}
// capture the screen or the display memory; {check TAG} calls the options' check hook.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct HeadlessOptions {
    std::string keys;              // the script
    std::string dir;               // the program's current directory; empty: unchanged
    std::uint8_t model_byte = 0xFC;
    std::string trace_path;        // write the trace there; empty: no trace file
    bool keep_trace = false;       // keep the trace lines in the result
    std::function<double()> clock; // replaces the real clock (seconds) when set
    // Called for {check TAG} at the moment the runner would type the next key.
    std::function<void(std::string_view tag)> on_check;
};

struct HeadlessResult {
    int exit_status;                // the program's exit code; 3 when the script ran out first
    std::vector<std::string> trace; // with keep_trace
};

// Runs the whole program (or `entry`, for tests of a part of it) under the script.
// Throws std::invalid_argument for a malformed script.
HeadlessResult RunHeadless(const HeadlessOptions& options, void (*entry)() = nullptr);
