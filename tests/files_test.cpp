// DOS-like files: typed names resolved as DOS would, files read whole, files replaced whole
// or not at all.

#include "platform/pc/files.h"

#include "tests/support/scratch_files.h"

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

namespace fs = std::filesystem;

namespace {

using scratch_files::FileText;
using scratch_files::WriteFile;

// A scratch folder that is the current folder while a test runs, with a pattern collection
// of its own beside it.
class FilesTest : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_ / "work");
        fs::create_directories(root_ / "collection");
        previous_ = fs::current_path();
        fs::current_path(root_ / "work");
        SetCollectionFolder((root_ / "collection").string());
    }
    void TearDown() override {
        SetCollectionFolder("");
        fs::current_path(previous_);
    }

    // The files in the current folder, by name.
    std::vector<std::string> WorkFiles() const {
        return scratch_files::FolderNames(root_ / "work");
    }

    scratch_files::ScratchFolder root_;
    fs::path previous_;
};

TEST_F(FilesTest, TypedNamesResolveAsDosWould) {
    WriteFile("GLIDER.LIF", "work glider");
    fs::create_directories("Sub/Deeper");
    WriteFile("Sub/Inner.LIF", "inner");
    WriteFile("Sub/Deeper/LAST.LIF", "last");
    fs::create_directories("DIR.LIF");
    WriteFile(root_ / "collection/GLIDER.LIF", "collection glider");
    WriteFile(root_ / "collection/COLL.LIF", "collection");
    ASSERT_EQ(mkfifo("PIPE.LIF", 0644), 0);
    // Made neither in name order nor against it, so that the order the folder lists them in
    // tells nothing: each holds its own name.
    for (const char* name : {"case.LIF", "Case.lif", "CASE.lif", "CaSE.LIF", "cASE.lif"}) {
        WriteFile(name, name);
    }
    std::string absolute = (root_ / "work").string();

    struct Case {
        const char* what;
        std::string typed;
        std::string content; // of the file found; empty: not found
    };
    const Case cases[] = {
        {"exact name, current folder before the collection", "GLIDER.LIF", "work glider"},
        {"other letter case", "glider.lif", "work glider"},
        {"backslash folders", "SUB\\INNER.LIF", "inner"},
        {"slash folders, case per part", "sub/deeper/last.lif", "last"},
        {"mixed separators", "sub\\Deeper/Last.Lif", "last"},
        {"doubled separator", "Sub\\\\Inner.LIF", "inner"},
        {"parent folder", "..\\work\\glider.lif", "work glider"},
        {"absolute name", absolute + "\\glider.LIF", "work glider"},
        {"relative name from the collection", "coll.lif", "collection"},
        {"missing file", "MISSING.LIF", ""},
        {"missing folder", "NODIR\\GLIDER.LIF", ""},
        {"a file is no folder", "GLIDER.LIF\\X.LIF", ""},
        {"a folder is no file", "DIR.LIF", ""},
        {"a named pipe is no file", "PIPE.LIF", ""},
        {"trailing separator", "GLIDER.LIF\\", ""},
        {"empty name", "", ""},
        {"only a separator", "\\", ""},
        {"embedded NUL", std::string("GLIDER.LIF\0X", 12), ""},
        {"wildcards are no wildcards", "GLID*.LIF", ""},
        {"no shell expansion", "$(echo GLIDER.LIF)", ""},
        {"of several case variants the first in name order", "cAsE.lIf", "CASE.lif"},
    };
    for (const Case& c : cases) {
        std::string path = FindReadTarget(c.typed).path;
        if (c.content.empty()) {
            EXPECT_EQ(path, "") << c.what;
        } else {
            EXPECT_EQ(FileText(path), c.content) << c.what;
        }
    }
}

// An entry that cannot be read says why, and a name that leads to one in the current folder
// is not looked for in the collection.
TEST_F(FilesTest, EntriesThatCannotBeReadSayWhy) {
    fs::create_directories("DIR.LIF");
    ASSERT_EQ(mkfifo("PIPE.LIF", 0644), 0);
    fs::create_symlink("/dev/null", "NULL.LIF");
    fs::create_symlink("NOWHERE.LIF", "DANGLING.LIF");
    fs::create_directories("GLIDER.LIF");
    WriteFile(root_ / "collection/GLIDER.LIF", "collection glider");
    WriteFile(root_ / "collection/DANGLING.LIF", "collection dangling");
    struct Case {
        const char* typed;
        std::string reason;
    };
    const Case cases[] = {
        {"dir.lif", "not a file"},    {"PIPE.LIF", "not a file"},   {"null.lif", "not a file"},
        {"glider.lif", "not a file"}, {"MISSING.LIF", "not found"},
    };
    for (const Case& c : cases) {
        ReadTarget target = FindReadTarget(c.typed);
        EXPECT_EQ(target.path, "") << c.typed;
        EXPECT_EQ(target.reason, c.reason) << c.typed;
    }
    // A link that leads nowhere is no entry: the collection's file is found.
    EXPECT_EQ(FileText(FindReadTarget("DANGLING.LIF").path), "collection dangling");
}

// Root reads any file whatever its permission bits: the file is looked for by a user who may
// not read it.
TEST_F(FilesTest, FileWithoutReadPermissionSaysSo) {
    WriteFile("SECRET.LIF", "d\r\n0  0\r\n");
    WriteFile(root_ / "collection/SECRET.LIF", "collection secret");
    fs::permissions("SECRET.LIF", fs::perms::none);
    fs::permissions(root_.path(), static_cast<fs::perms>(0755));
    fs::permissions(root_ / "work", static_cast<fs::perms>(0755));
    fs::permissions(root_ / "collection", static_cast<fs::perms>(0755));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        ReadTarget target = FindReadTarget("secret.lif");
        _exit(target.path.empty() && target.reason == "permission denied" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FilesTest, AbsoluteNamesDoNotFallBackToTheCollection) {
    WriteFile(root_ / "collection/COLL.LIF", "collection");
    EXPECT_EQ(FindReadTarget("\\COLL.LIF").path, "");
    EXPECT_NE(FindReadTarget("COLL.LIF").path, "");
}

TEST_F(FilesTest, CollectionFolderBesideTheExecutableOrInShare) {
    SetCollectionFolder("");
    fs::create_directories(root_ / "a/bin");
    EXPECT_EQ(FindCollectionFolder((root_ / "a/bin").string()), "");
    fs::create_directories(root_ / "a/share/vivarix/patterns");
    EXPECT_TRUE(fs::equivalent(FindCollectionFolder((root_ / "a/bin").string()),
                               root_ / "a/share/vivarix/patterns"));
    fs::create_directories(root_ / "a/bin/patterns");
    EXPECT_TRUE(
        fs::equivalent(FindCollectionFolder((root_ / "a/bin").string()), root_ / "a/bin/patterns"));
    EXPECT_EQ(FindCollectionFolder(""), "");
}

TEST_F(FilesTest, ReadTextFileRefusesWhatIsNoPatternFile) {
    std::string content = "stale";
    WriteFile("SMALL.LIF", "d\r\n1  2\r\n");
    EXPECT_EQ(ReadTextFile("SMALL.LIF", content), "");
    EXPECT_EQ(content, "d\r\n1  2\r\n");

    // A sparse file costs no disk space and is far beyond any pattern.
    WriteFile("HUGE.LIF", "");
    fs::resize_file("HUGE.LIF", 2 * MaxTextFileBytes);
    EXPECT_EQ(ReadTextFile("HUGE.LIF", content), "file too large");
    EXPECT_EQ(content, "");

    fs::create_directories("DIR.LIF");
    EXPECT_EQ(ReadTextFile("DIR.LIF", content), "not a file");
    EXPECT_EQ(ReadTextFile("GONE.LIF", content), "not found");
}

TEST_F(FilesTest, ReplaceTextFileCreatesAndReplaces) {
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
TEST_F(FilesTest, ReplaceTextFileFailuresLeaveEverythingAsItWas) {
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
TEST_F(FilesTest, ReadOnlyFileIsRefused) {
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
TEST_F(FilesTest, LeftoversOfKilledSavesAreRemovedByTheNextSave) {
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
