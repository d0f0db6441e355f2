// The command lines of the window and the runner: help, version, unknown options; and the title
// page showing the version the build was given.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontends/headless/headless.h"

namespace {

struct Outcome {
    int status;
    std::string text; // what the command wrote to the stream that was kept
};

// Runs a shell command and keeps its standard output.
Outcome RunCommand(const std::string& command) {
    Outcome outcome{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        outcome.text.append(chunk, got);
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string Program(const char* name) {
    return std::string(VIVARIX_BINARY_DIR) + "/" + name;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

TEST(FrontEndOptions, HelpVersionAndUnknownOptions) {
    // Neither needs a display for these: the window is never opened.
    for (const char* name : {"vivarix", "vivarix-headless"}) {
        const std::string program = "env -u DISPLAY -u WAYLAND_DISPLAY " + Program(name);
        const std::string usage = std::string("usage: ") + name + " ";

        const Outcome help = RunCommand(program + " --help 2>/dev/null");
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_TRUE(StartsWith(help.text, usage)) << name << ": " << help.text;
        EXPECT_NE(help.text.find(std::string(name) + " -h | --help | --version\n"),
                  std::string::npos)
            << name << ": " << help.text;
        const Outcome short_help = RunCommand(program + " -h 2>/dev/null");
        EXPECT_EQ(short_help.status, 0) << name;
        EXPECT_EQ(short_help.text, help.text) << name;

        const Outcome version = RunCommand(program + " --version 2>/dev/null");
        EXPECT_EQ(version.status, 0) << name;
        EXPECT_EQ(version.text, "vivarix " VIVARIX_VERSION "\n") << name;

        // An unknown option: usage on standard error, nothing on standard output.
        const Outcome quiet = RunCommand(program + " --bogus 2>/dev/null");
        EXPECT_EQ(quiet.status, 2) << name;
        EXPECT_EQ(quiet.text, "") << name;
        const Outcome unknown = RunCommand(program + " --bogus 2>&1 >/dev/null");
        EXPECT_EQ(unknown.status, 2) << name;
        EXPECT_NE(unknown.text.find("--bogus"), std::string::npos) << name << ": " << unknown.text;
        EXPECT_NE(unknown.text.find(usage), std::string::npos) << name << ": " << unknown.text;
    }
}

TEST(FrontEndOptions, WithoutADisplayTheWindowSaysSoInOneLine) {
    // No display at all; and a runtime folder with no Wayland server in it.
    const char* environments[] = {
        "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER",
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent",
    };
    for (const char* environment : environments) {
        const Outcome outcome =
            RunCommand(std::string(environment) + " " + Program("vivarix") + " 2>&1");
        EXPECT_EQ(outcome.status, 1) << environment;
        EXPECT_EQ(outcome.text, "vivarix: cannot open a window (no display found); without a "
                                "display use vivarix-headless.\n")
            << environment;
    }
}

TEST(FrontEndOptions, TitlePageShowsTheBuildsVersion) {
    HeadlessOptions options;
    options.keep_trace = true;
    const std::vector<std::string> trace = RunHeadless(options).trace;
    ASSERT_GE(trace.size(), 3u);
    EXPECT_NE(trace[2].find("VIVARIX version " VIVARIX_VERSION " "), std::string::npos) << trace[2];
}

} // namespace
