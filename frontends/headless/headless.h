#pragma once
// The headless front end: runs the program on the emulated PC with keys from a script.
//
// Script syntax: characters stand for themselves; {F1} ... {F10}, {Up} {Down} {Left} {Right}
// {Home} {End} {PgUp} {PgDn} {Ins} {Del} {Enter} {Esc} {Tab} {Backspace} {Space} name keys
// (names in any letter case); {{ is a literal brace; line ends only lay the script out.
// {wait N} makes the next key wait for N empty key tests; {shot FILE.png} and {dump FILE}
// capture the screen or the display memory, {shot43 FILE.png} the screen as a 4:3 monitor
// shows it; {check TAG} calls the options' check hook. {record FILE.gif} ... {stop} records
// an animated GIF of the 4:3 screen. {drop FILE} and {paste TEXT} hand the program a pattern
// file or pattern text ("|" in TEXT stands for a line end) as a drop on the window and Ctrl+V
// do, and {copy FILE} asks for the field as Ctrl+C does and writes the text the program gives
// back to FILE; {undo}, {redo} and {reset} ask for them as Ctrl+Z, Ctrl+Y and Ctrl+R do; each
// is typed as a key is.
//
// When keys are typed: a read of a key with none waiting types the next key at once. A key
// test that finds none types the next key only when more than W key tests in a row, itself
// included, found none since the last key was read (W is 1, or the N of {wait N}); it then
// finds the key waiting. The test that ends a drain (test, read, test) does not count, so a
// menu that drains waiting keys never eats keys not yet typed, and the key after a page that
// ends on any key reaches the menu that follows. The test after one that typed a drop, a paste,
// an undo, a redo or a reset types nothing either, whatever the waits: while the field runs,
// that item opens the main menu, which drains with a key test.
// An extended key is posted as 0 and its scan code together. Shots, dumps and checks are
// carried out at the moment the next key would be typed, just before it. When the program
// waits and the script is used up, the program is ended with exit status 3.
//
// A recording starts at the first moment the program waits after the key before {record}, so
// that a run is recorded from its first group of generations; {stop} ends it at the moment
// the key after it would be typed, and the end of the run ends it as well. Every moment the
// program waits in between (a key test that finds none, a read of a key) adds the screen as a
// frame if it changed, 1/60 s after the moment before: the run loop's groups of three
// generations play at 180 generations a second, as in the window at its slowest pace.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/pictures/gif_recorder.h"

struct HeadlessOptions {
    std::string keys; // the script
    std::string dir;  // the program's current directory; empty: unchanged
    std::uint8_t model_byte = 0xFC;
    std::string trace_path;        // write the trace there; empty: no trace file
    bool keep_trace = false;       // keep the trace lines in the result
    std::function<double()> clock; // replaces the real clock (seconds) when set
    // Called for {check TAG} at the moment the runner would type the next key.
    std::function<void(std::string_view tag)> on_check;
    std::uint64_t gif_size_limit_bytes = GifSizeLimitBytes; // a recording stops at this size
    // The pattern the field opens on in place of its seeds (a FILE on the command line).
    std::optional<HandedPattern> start_pattern;
};

struct HeadlessResult {
    int exit_status;                // the program's exit code; 3 when the script ran out first
    std::vector<std::string> trace; // with keep_trace
    // What the runner stopped doing by itself, such as a recording at its size limit.
    std::vector<std::string> notices;
};

// Runs the whole program (or `entry`, for tests of a part of it) under the script.
// Throws std::invalid_argument for a malformed script, a directory it cannot enter or a trace
// file it cannot open, before the program starts; std::runtime_error for a shot, a dump, a
// recording or a trace file that cannot be written. Whatever way it ends, the front end, the
// current directory and the model byte are put back.
HeadlessResult RunHeadless(const HeadlessOptions& options, const std::function<void()>& entry = {});
