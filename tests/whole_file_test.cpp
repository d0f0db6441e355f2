// Files written whole or not at all: created and replaced under the name a DOS user types,
// failures that leave everything as it was, read-only files refused, and the copies that killed
// writers left swept by the next write in their folder.

#include "platform/whole_file/whole_file.h"

#include "tests/support/scratch_files.h"
#include "tests/support/work_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using WholeFileTest = WorkFolderTest;

namespace fs = std::filesystem;
using scratch_files::FileText;
using scratch_files::WriteFile;

TEST_F(WholeFileTest, ReplaceTextFileCreatesAndReplaces) {
    EXPECT_EQ(ReplaceTextFile("NEW.LIF", "one\r\n"), "");
    EXPECT_EQ(FileText("NEW.LIF"), "one\r\n");
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status("NEW.LIF").permissions(),
              static_cast<fs::perms>(0666 & ~mask) & fs::perms::mask);

    fs::permissions("NEW.LIF", static_cast<fs::perms>(0640));
    EXPECT_EQ(ReplaceTextFile("NEW.LIF", "two\r\n"), "");
    EXPECT_EQ(FileText("NEW.LIF"), "two\r\n");
    EXPECT_EQ(fs::status("NEW.LIF").permissions(), static_cast<fs::perms>(0640));

    // A DOS user who types the name in other letters means the same file.
    EXPECT_EQ(ReplaceTextFile("new.lif", "three\r\n"), "");
    EXPECT_EQ(FileText("NEW.LIF"), "three\r\n");

    fs::create_directories("Sub");
    EXPECT_EQ(ReplaceTextFile("SUB\\INNER.LIF", "inner\r\n"), "");
    EXPECT_EQ(FileText("Sub/INNER.LIF"), "inner\r\n");
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"NEW.LIF", "Sub"}));
}

// The tests run as root, where permission bits do not stop a write: the failures are made by
// a folder that does not exist, a folder that holds the name, and a file size limit.
TEST_F(WholeFileTest, ReplaceTextFileFailuresLeaveEverythingAsItWas) {
    EXPECT_EQ(ReplaceTextFile("NODIR\\X.LIF", "x"), "no such folder");
    fs::create_directories("TAKEN.LIF/inside");
    EXPECT_EQ(ReplaceTextFile("TAKEN.LIF", "x"), "a folder has that name");
    EXPECT_TRUE(fs::is_directory("TAKEN.LIF/inside"));
    EXPECT_EQ(ReplaceTextFile("", "x"), "invalid name");
    EXPECT_EQ(ReplaceTextFile("X.LIF\\", "x"), "invalid name");

    // The limit is hit with SIGXFSZ as the program found it: the save must not end the program.
    WriteFile("OLD.LIF", "old pattern\r\n0  0\r\n");
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string reason = ReplaceTextFile("OLD.LIF", "a new pattern that does not fit\r\n");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);
    EXPECT_EQ(reason, "file too large");
    EXPECT_EQ(FileText("OLD.LIF"), "old pattern\r\n0  0\r\n");
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"OLD.LIF", "TAKEN.LIF"}));
}

// A read-only file is refused, as DOS refuses to replace one, with or without root's power to
// write anything; a file with any write permission is replaced.
TEST_F(WholeFileTest, ReadOnlyFileIsRefused) {
    struct Case {
        const char* typed;
        unsigned mode;
        const char* reason;
    };
    const Case cases[] = {
        {"RO.LIF", 0444, "file is read-only"},
        {"ro.lif", 0400, "file is read-only"},
        {"RO.LIF", 0000, "file is read-only"},
        {"RO.LIF", 0644, ""},
        {"RO.LIF", 0200, ""},
    };
    for (const Case& c : cases) {
        WriteFile("RO.LIF", "old\r\n");
        fs::permissions("RO.LIF", static_cast<fs::perms>(c.mode));
        EXPECT_EQ(ReplaceTextFile(c.typed, "new\r\n"), c.reason) << c.typed << " " << c.mode;
        fs::permissions("RO.LIF", fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(FileText("RO.LIF"), *c.reason == '\0' ? "new\r\n" : "old\r\n") << c.mode;
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{"RO.LIF"}) << c.mode;
    }
}

// A process that waits until it is ended, holding a lock on `locked` if one is named.
pid_t StartWaiter(const std::string& locked = {}) {
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        if (!locked.empty()) {
            const int fd = open(locked.c_str(), O_RDONLY);
            flock(fd, LOCK_EX);
        }
        const char byte = 1;
        (void)!write(ready[1], &byte, 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    (void)!read(ready[0], &byte, 1);
    close(ready[0]);
    close(ready[1]);
    return child;
}

void EndWaiter(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// The process id of a process that has ended.
pid_t GonePid() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

// Hidden copies that killed saves left (their writer gone and their lock free, or made long
// ago, where the writer's id may have gone to another process) are removed by the next save in
// their folder; one that a writer may still hold, and every other name, stays.
TEST_F(WholeFileTest, LeftoversOfKilledSavesAreRemovedByTheNextSave) {
    const std::string gone = std::to_string(GonePid());
    const pid_t alive_pid = StartWaiter();
    const std::string alive = std::to_string(alive_pid);
    struct Case {
        std::string name;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {".vivarix-" + gone + "-Ab12Cd", false, true},
        {".vivarix-" + gone + "-3", false, true},
        {".vivarix-" + alive + "-new", false, false},
        {".vivarix-" + alive + "-old", true, true},
        {".vivarix-" + gone + "-locked", false, false},
        {".vivarix-" + gone + "-", false, false},
        {".vivarix-notes", true, false},
        {".vivarix-" + gone + "x-a", true, false},
        {"vivarix-" + gone + "-a", true, false},
    };
    std::vector<std::string> kept = {"A.LIF"};
    for (const Case& c : cases) {
        WriteFile(c.name, "a whole pattern\r\n");
        if (c.old) {
            const timeval two_minutes_ago[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
            ASSERT_EQ(utimes(c.name.c_str(), two_minutes_ago), 0);
        }
        if (!c.removed) {
            kept.push_back(c.name);
        }
    }
    // A link of that shape is no copy: it is neither followed nor removed.
    WriteFile("target", "kept");
    const std::string link = ".vivarix-" + gone + "-link";
    fs::create_symlink("target", link);
    kept.push_back(link);
    kept.push_back("target");
    std::sort(kept.begin(), kept.end());
    const pid_t locker = StartWaiter(".vivarix-" + gone + "-locked");

    EXPECT_EQ(ReplaceTextFile("A.LIF", "new\r\n"), "");
    EXPECT_EQ(WorkFiles(), kept);
    EXPECT_EQ(FileText("target"), "kept");
    EndWaiter(locker);
    EndWaiter(alive_pid);
}

} // namespace
