// The headless runner: when it types the script's keys, what it captures, what it traces,
// and the command line of vivarix-headless.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/headless/headless.h"
#include "frontends/headless/script.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

using scratch_files::FileText;
using scratch_files::ScratchFolder;

int RunWithKeys(const std::string& keys, const std::function<void()>& entry) {
    HeadlessOptions options;
    options.keys = keys;
    return RunHeadless(options, entry).exit_status;
}

// The run loop in small: a key ends the title, each menu ('m') drains the waiting keys and
// reads a command; R runs groups of generations ('g') with a key test after each group until
// a key waits, Q quits. `events` records the menus and groups.
std::function<void()> MiniRunLoop(std::string& events) {
    return [&events] {
        while (!KeyPressed()) {
        }
        for (;;) {
            events += 'm';
            while (KeyPressed()) {
                ReadKey();
            }
            if (ReadKey() == 'q') {
                EndProgram(0);
            }
            do {
                events += 'g';
            } while (!KeyPressed());
        }
    };
}

TEST(HeadlessTyping, KeyTestsTypeTheNextKeyOnlyAfterEnoughFoundNone) {
    struct Case {
        const char* keys;
        std::string events;
        int exit_status;
    };
    const Case cases[] = {
        {"xrx", "mggm", 3},
        {"xr{wait 10}x", "m" + std::string(11, 'g') + "m", 3},
        {"xr{wait 0}x", "mgm", 3},
        {"xr{wait 3}{wait 4}x", "m" + std::string(8, 'g') + "m", 3}, // waits add up
        {"xrxrxq", "mggmggm", 0},
        {"xr{wait 5}", "mgggggg", 3}, // the end of the script waits too
        {"xr{Enter}x", "mggmgg", 3},  // {Enter} opens the menu, x resumes
    };
    for (const Case& c : cases) {
        std::string events;
        EXPECT_EQ(RunWithKeys(c.keys, MiniRunLoop(events)), c.exit_status) << c.keys;
        EXPECT_EQ(events, c.events) << c.keys;
    }
}

std::function<void()> ReadCodesAfterOneKeyTest(std::vector<std::uint8_t>& codes_read) {
    return [&codes_read] {
        while (!KeyPressed()) {
        }
        for (;;) {
            codes_read.push_back(ReadKey());
            if (!KeyPressed() && codes_read.size() >= 2) {
                return;
            }
        }
    };
}

// Trace lines of a whole run of the program that contain `text`.
int TraceLinesWith(const std::string& keys, std::string_view text) {
    HeadlessOptions options;
    options.keys = keys;
    options.keep_trace = true;
    int lines = 0;
    for (const std::string& line : RunHeadless(options).trace) {
        lines += line.find(text) != std::string::npos ? 1 : 0;
    }
    return lines;
}

TEST(HeadlessTyping, KeyAfterAPageThatEndsOnAnyKeyReachesTheNextMenu) {
    struct Case {
        const char* keys;
        const char* line;
        int lines;
    };
    const Case cases[] = {
        {"xa{Space}{Space}", "-- About life --", 2},                // both About pages
        {"xa{Space}{Space}a{Space}{Space}", "-- About life --", 4}, // and again
        {"xst{Space}st{Space}", "tone 220", 4}, // two speed tests, two tones each
        {"xsc{Space}st{Space}", "tone 220", 2}, // the Cga page, then a speed test
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TraceLinesWith(c.keys, c.line), c.lines) << c.keys;
    }
}

TEST(HeadlessTyping, ExtendedKeyIsPostedAsZeroAndScanCodeTogether) {
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"{F1}", {0, ScanCode::F1}},
        {"{PgDn}", {0, ScanCode::PgDn}},
        {"{Del}", {0, ScanCode::Del}},
        {"{F10}", {0, ScanCode::F10}},
        {"{Esc}{Tab}", {KeyCode::Esc, KeyCode::Tab}},
        {"{{}", {'{', '}'}},
        {"{backspace}{SPACE}", {KeyCode::Backspace, KeyCode::Space}},
        {"a\nb\r\n", {'a', 'b'}}, // line ends only lay out a script
    };
    for (const auto& [keys, codes] : cases) {
        std::vector<std::uint8_t> codes_read;
        RunWithKeys(keys, ReadCodesAfterOneKeyTest(codes_read));
        EXPECT_EQ(codes_read, codes) << keys;
    }
}

TEST(HeadlessScript, MalformedScriptsAreRejectedBeforeTheProgramRuns) {
    const char* bad[] = {"{F11}",       "{wait}", "{wait x}", "{wait -1}", "{wait 3x}", "{shot}",
                         "{shot43}",    "{dump}", "{}",       "ab{Enter",  "{Up }",     "{{{what}",
                         "{unknown 1}", "{ F1}",  "{drop}",   "{paste}",   "{copy}"};
    // A recording wants a file, goes one at a time, has a stop for each, and a key between the
    // stop of one and the start of the next.
    const char* bad_recordings[] = {"{record}", "{stop}", "{record a.gif}{record b.gif}",
                                    "{record a.gif}x{stop}{stop}",
                                    "{record a.gif}x{stop}{record b.gif}"};
    std::vector<const char*> all(std::begin(bad), std::end(bad));
    all.insert(all.end(), std::begin(bad_recordings), std::end(bad_recordings));
    for (const char* keys : all) {
        std::string events;
        EXPECT_THROW(RunWithKeys(keys, MiniRunLoop(events)), std::invalid_argument) << keys;
        EXPECT_EQ(events, "") << keys;
    }
}

TEST(HeadlessScript, FaultQuotesTheItemCutToOneLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"ab{Foo}", "script: unknown key or command: \"{Foo}\""},
        {"{" + std::string(1000, 'x'),
         "script: no closing brace: \"{" + std::string(40, 'x') + "...\""},
        {"{shot" + std::string(1000, 'y') + "}",
         "script: unknown key or command: \"{shot" + std::string(36, 'y') + "...\""},
    };
    for (const auto& [script, message] : cases) {
        try {
            ParseScript(script);
            ADD_FAILURE() << message;
        } catch (const std::invalid_argument& fault) {
            EXPECT_EQ(fault.what(), message);
        }
    }
}

// `stage` follows the program's moments, so that a capture shows which one it saw.
std::function<void()> DrawThenWaitTwice(int& stage) {
    return [&stage] {
        Registers regs{};
        regs.AX = 0x0004;
        CallInterrupt(0x10, regs);
        stage = 1;
        ScreenBuffer[0] = 0xE4; // pixel values 3, 2, 1, 0
        ReadKey();
        stage = 2;
        ScreenBuffer[0] = 0x00;
        ScreenBuffer[1] = 0xFF;
        while (!KeyPressed()) {
        }
        ReadKey();
        stage = 3;
    };
}

TEST(HeadlessCapture, ChecksRunWhenTheNextKeyWouldBeTyped) {
    std::vector<std::pair<std::string, int>> checks;
    int stage = 0;
    HeadlessOptions options;
    options.keys = "{check first}a{wait 4}{check second}b{check end}";
    options.on_check = [&](std::string_view tag) { checks.emplace_back(tag, stage); };
    EXPECT_EQ(RunHeadless(options, DrawThenWaitTwice(stage)).exit_status, 0);
    // The end of the script is never reached: the program ended first.
    EXPECT_EQ(checks, (std::vector<std::pair<std::string, int>>{{"first", 1}, {"second", 2}}));
}

void WaitForever() {
    for (;;) {
        ReadKey();
    }
}

TEST(HeadlessCapture, CommandsAtTheEndRunBeforeTheProgramIsEnded) {
    std::vector<std::string> checks;
    HeadlessOptions options;
    options.keys = "ab{check last}";
    options.on_check = [&checks](std::string_view tag) { checks.emplace_back(tag); };
    EXPECT_EQ(RunHeadless(options, WaitForever).exit_status, 3);
    EXPECT_EQ(checks, std::vector<std::string>{"last"});
}

TEST(HeadlessCapture, DumpAndShotHoldWhatThePersonSaw) {
    const ScratchFolder dir;
    HeadlessOptions options;
    options.keys = "{dump " + (dir / "one.bin").string() + "}{shot " + (dir / "one.png").string() +
                   "}a{dump " + (dir / "two.bin").string() + "}b";
    int stage = 0;
    EXPECT_EQ(RunHeadless(options, DrawThenWaitTwice(stage)).exit_status, 0);

    const std::string one = FileText(dir / "one.bin");
    const std::string two = FileText(dir / "two.bin");
    ASSERT_EQ(one.size(), ScreenBufferBytes);
    ASSERT_EQ(two.size(), ScreenBufferBytes);
    EXPECT_EQ(static_cast<std::uint8_t>(one[0]), 0xE4);
    EXPECT_EQ(static_cast<std::uint8_t>(two[0]), 0x00);
    EXPECT_EQ(static_cast<std::uint8_t>(two[1]), 0xFF);

    // A PNG of 320 x 200: the signature, then IHDR with big-endian width and height.
    const std::string png = FileText(dir / "one.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xC8", 8));
}

void WaitInTextMode() {
    ReadKey();
}

TEST(HeadlessCapture, TextScreenShotIs640Wide) {
    const ScratchFolder dir;
    HeadlessOptions options;
    options.keys = "{shot " + (dir / "text.png").string() + "}a";
    RunHeadless(options, WaitInTextMode);
    const std::string png = FileText(dir / "text.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\0\xC8", 8));
}

TEST(HeadlessCapture, UnwritableShotFailsTheRun) {
    HeadlessOptions options;
    options.keys = "{shot /nonexistent/dir/x.png}a";
    EXPECT_THROW(RunHeadless(options, WaitInTextMode), std::runtime_error);
}

void MakeTraceEvents() {
    Registers regs{};
    regs.AX = 0x0E41;
    regs.BX = 0x0002;
    CallInterrupt(0x10, regs);
    regs.AX = 0x0000;
    regs.BX = 0xABCD;
    CallInterrupt(0x1A, regs);
    WriteConsoleLine("Runtime error \"2\"");
    WriteConsoleLine("");
    ToneOn(220);
    ToneOff();
}

TEST(HeadlessTrace, LinesHaveTheirExactForms) {
    const ScratchFolder dir;
    HeadlessOptions options;
    options.keep_trace = true;
    options.trace_path = (dir / "trace.txt").string();
    const HeadlessResult result = RunHeadless(options, MakeTraceEvents);
    const std::vector<std::string> expected = {
        "int 10h AX=0E41 BX=0002",
        "int 1Ah AX=0000 BX=ABCD",
        "write \"Runtime error \"2\"\"",
        "write \"\"",
        "tone 220",
        "tone off",
    };
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.trace, expected);
    std::string file_text;
    for (const std::string& line : expected) {
        file_text += line + '\n';
    }
    EXPECT_EQ(FileText(dir / "trace.txt"), file_text);
}

// Opened, but every write fails: the run must not end as if the trace were whole.
TEST(HeadlessTrace, UnwritableTraceFailsTheRun) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    HeadlessOptions options;
    options.trace_path = "/dev/full";
    EXPECT_THROW(RunHeadless(options, MakeTraceEvents), std::runtime_error);
}

TEST(HeadlessTrace, NothingIsKeptUnlessAsked) {
    HeadlessOptions options;
    EXPECT_TRUE(RunHeadless(options, MakeTraceEvents).trace.empty());
}

TEST(HeadlessOptionsTest, DirectoryModelByteAndClockApplyToTheRunOnly) {
    const ScratchFolder dir;
    const fs::path before = fs::current_path();
    HeadlessOptions options;
    options.dir = dir.path().string();
    options.model_byte = 0xFD;
    options.clock = [] { return 42.5; };
    std::uint8_t model_byte_seen = 0;
    double clock_seen = 0;
    const auto look_around = [&] {
        model_byte_seen = ReadModelByte();
        clock_seen = ReadClockSeconds();
        std::ofstream("here.txt") << "x";
    };
    EXPECT_EQ(RunHeadless(options, look_around).exit_status, 0);
    EXPECT_EQ(model_byte_seen, 0xFD);
    EXPECT_EQ(clock_seen, 42.5);
    EXPECT_TRUE(fs::exists(dir / "here.txt"));
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(ReadModelByte(), 0xFC);

    options.dir = (dir / "missing").string();
    EXPECT_THROW(RunHeadless(options, look_around), std::invalid_argument);
    EXPECT_EQ(fs::current_path(), before);
}

// The executable, run through the shell; returns its exit status.
int RunExecutable(const std::string& arguments) {
    const std::string command =
        std::string(VIVARIX_BINARY_DIR) + "/vivarix-headless " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessMain, UsageErrorsExitWith2) {
    const char* cases[] = {
        "--bogus x",
        "--keys",
        "--keys '{F11}'",
        "--model-byte 1FF",
        "--model-byte zz",
        "--keys a --script /dev/null",
        "--script /nonexistent",
        "--script /",         // a folder is no script
        "--script /dev/zero", // an endless stream is refused at 16 MiB, not read into memory
        "--dir /nonexistent",
        "--trace /nonexistent/dir/trace.txt",
        "--keys x --trace /dev/full",
    };
    for (const char* arguments : cases) {
        EXPECT_EQ(RunExecutable(arguments), 2) << arguments;
    }
}

TEST(HeadlessMain, TwoPatternFilesAreAUsageError) {
    ScratchFolder folder;
    const fs::path file = folder / "g.cells";
    scratch_files::WriteFile(file, "O\n");
    EXPECT_EQ(RunExecutable("--keys xq " + file.string() + " " + file.string()), 2);
    EXPECT_EQ(RunExecutable("--keys xq " + file.string()), 0);
}

TEST(HeadlessMain, ScriptRunningOutExitsWith3) {
    // The program waits for a key on its title page; the script has none.
    EXPECT_EQ(RunExecutable("--keys '' --model-byte FDh"), 3);
}

} // namespace
