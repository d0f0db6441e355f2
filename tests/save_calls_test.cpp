// The system calls a save makes: the new content is on disk (fsync of its file) before any name
// leads to it, the folder is synced after the rename, and the helper process that replaces an
// old file makes its calls with signals blocked. The calls are recorded by definitions in this
// executable that stand in for the C library's and pass each call on to it; a save's helper
// process records into the same shared log.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/whole_file/whole_file.h"
#include "tests/support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

enum class Call { Write, Fsync, Link, Rename, OpenFolder };

struct Entry {
    Call call;
    int fd;         // Write, Fsync, OpenFolder: the file descriptor
    char from[256]; // Link, Rename
    char to[256];   // Link, Rename
    bool shielded;  // the signals a process group is sent were blocked in the calling thread
};

struct Log {
    std::atomic<bool> recording;
    std::atomic<bool> refuse_unnamed; // open(O_TMPFILE) fails as on a file system without it
    std::atomic<int> count;
    Entry entries[256];
};

// Shared with every process forked from this one.
Log* SharedLog() {
    static Log* log = [] {
        void* memory =
            mmap(nullptr, sizeof(Log), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        return new (memory) Log{};
    }();
    return log;
}

bool Shielded() {
    sigset_t blocked;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    return sigismember(&blocked, SIGINT) == 1 && sigismember(&blocked, SIGTERM) == 1 &&
           sigismember(&blocked, SIGHUP) == 1;
}

void Record(Call call, int fd, const char* from = "", const char* to = "") {
    Log* log = SharedLog();
    if (!log->recording) {
        return;
    }
    int at = log->count++;
    if (at >= 256) {
        return;
    }
    Entry& entry = log->entries[at];
    entry.call = call;
    entry.fd = fd;
    std::snprintf(entry.from, sizeof entry.from, "%s", from);
    std::snprintf(entry.to, sizeof entry.to, "%s", to);
    entry.shielded = Shielded();
}

template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    static auto next = Next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if ((flags & O_TMPFILE) == O_TMPFILE && SharedLog()->refuse_unnamed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    int fd = next(path, flags, mode);
    if (fd >= 0 && (flags & O_DIRECTORY) != 0 && (flags & O_TMPFILE) != O_TMPFILE) {
        Record(Call::OpenFolder, fd);
    }
    return fd;
}

ssize_t write(int fd, const void* data, size_t size) {
    static auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd > 2) {
        Record(Call::Write, fd);
    }
    return next(fd, data, size);
}

int fsync(int fd) {
    static auto next = Next<int (*)(int)>("fsync");
    Record(Call::Fsync, fd);
    return next(fd);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    static auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    int result = next(from_dir, from, to_dir, to, flags);
    if (result == 0) {
        Record(Call::Link, -1, from, to);
    }
    return result;
}

int rename(const char* from, const char* to) {
    static auto next = Next<int (*)(const char*, const char*)>("rename");
    int result = next(from, to);
    if (result == 0) {
        Record(Call::Rename, -1, from, to);
    }
    return result;
}

} // extern "C"

namespace {

std::vector<Entry> Recorded() {
    Log* log = SharedLog();
    int count = std::min(log->count.load(), 256);
    return std::vector<Entry>(log->entries, log->entries + count);
}

// Runs one save of `name` in `folder` and checks the order of its calls.
void ExpectSyncedBeforeNamed(const fs::path& folder, const char* name) {
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    Log* log = SharedLog();
    log->count = 0;
    log->recording = true;
    std::string reason = ReplaceTextFile(name, "d\r\n0  0\r\n");
    log->recording = false;
    fs::current_path(previous);
    ASSERT_EQ(reason, "");
    ASSERT_EQ(scratch_files::FileText(folder / name), "d\r\n0  0\r\n");

    std::vector<Entry> calls = Recorded();
    int content_fd = -1;
    int last_write = -1;
    int file_sync = -1;
    int named = -1; // the call after which the target's name leads to the new content
    int folder_fd = -1;
    int folder_sync = -1;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        const Entry& e = calls[static_cast<std::size_t>(i)];
        if (e.call == Call::Write) {
            content_fd = e.fd;
            last_write = i;
        } else if (e.call == Call::Fsync && e.fd == content_fd && file_sync < 0) {
            file_sync = i;
        } else if ((e.call == Call::Link || e.call == Call::Rename) &&
                   std::string_view(e.to).ends_with(name)) {
            named = i;
        } else if (e.call == Call::OpenFolder && named >= 0) {
            folder_fd = e.fd;
        } else if (e.call == Call::Fsync && e.fd == folder_fd) {
            folder_sync = i;
        }
    }
    ASSERT_GE(last_write, 0) << name;
    EXPECT_GT(file_sync, last_write) << name << ": the content is synced after its last write";
    EXPECT_GT(named, file_sync) << name << ": the name leads to the content once it is synced";
    EXPECT_GT(folder_sync, named) << name << ": the folder is synced after the rename";
}

TEST(SaveCalls, ContentIsSyncedBeforeANameLeadsToIt) {
    scratch_files::ScratchFolder folder;
    ExpectSyncedBeforeNamed(folder.path(), "NEW.LIF");
    scratch_files::WriteFile(folder / "OLD.LIF", "old\r\n");
    ExpectSyncedBeforeNamed(folder.path(), "OLD.LIF");
    EXPECT_EQ(scratch_files::FolderNames(folder.path()),
              (std::vector<std::string>{"NEW.LIF", "OLD.LIF"}));
}

TEST(SaveCalls, WithoutUnnamedFilesTheNamedTemporaryFileIsSyncedBeforeTheRename) {
    scratch_files::ScratchFolder folder;
    SharedLog()->refuse_unnamed = true;
    ExpectSyncedBeforeNamed(folder.path(), "NEW.LIF");
    scratch_files::WriteFile(folder / "OLD.LIF", "old\r\n");
    ExpectSyncedBeforeNamed(folder.path(), "OLD.LIF");
    SharedLog()->refuse_unnamed = false;
    EXPECT_EQ(scratch_files::FolderNames(folder.path()),
              (std::vector<std::string>{"NEW.LIF", "OLD.LIF"}));
}

// There the new content has a hidden name from the start: a save that fails before or at the
// rename must take that name away again.
TEST(SaveCalls, WithoutUnnamedFilesAFailedSaveLeavesNoHiddenCopy) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& target);
        const char* reason;
    };
    const Case cases[] = {
        {"a read-only file",
         [](const fs::path& target) {
             scratch_files::WriteFile(target, "old\r\n");
             fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
         },
         "file is read-only"},
        {"a folder of that name",
         [](const fs::path& target) { fs::create_directories(target / "inside"); },
         "a folder has that name"},
    };
    for (const Case& c : cases) {
        scratch_files::ScratchFolder folder;
        c.make(folder / "OLD.LIF");
        const fs::path previous = fs::current_path();
        fs::current_path(folder.path());
        SharedLog()->refuse_unnamed = true;
        const std::string reason = ReplaceTextFile("OLD.LIF", "d\r\n0  0\r\n");
        SharedLog()->refuse_unnamed = false;
        fs::current_path(previous);
        EXPECT_EQ(reason, c.reason) << c.what;
        EXPECT_EQ(scratch_files::FolderNames(folder.path()), std::vector<std::string>{"OLD.LIF"})
            << c.what;
    }
}

} // namespace

// The second name of a replacing save lives only between the helper's link and its rename: a
// signal sent to the whole process group (Ctrl+C at the terminal) must not end the helper there.
TEST(SaveCalls, TheHelperLinksAndRenamesWithSignalsBlocked) {
    scratch_files::ScratchFolder folder;
    scratch_files::WriteFile(folder / "OLD.LIF", "old\r\n");
    fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    Log* log = SharedLog();
    log->count = 0;
    log->recording = true;
    std::string reason = ReplaceTextFile("OLD.LIF", "d\r\n0  0\r\n");
    log->recording = false;
    fs::current_path(previous);
    ASSERT_EQ(reason, "");

    std::vector<Entry> calls = Recorded();
    const auto unnamed = std::find_if(calls.begin(), calls.end(), [](const Entry& e) {
        return e.call == Call::Link && std::string_view(e.from).starts_with("/proc/self/fd/");
    });
    if (unnamed == calls.end()) {
        GTEST_SKIP() << "no unnamed files in " << folder.path();
    }
    EXPECT_TRUE(unnamed->shielded) << "the link to the second name";
    const auto renamed = std::find_if(calls.begin(), calls.end(), [](const Entry& e) {
        return e.call == Call::Rename && std::string_view(e.to).ends_with("OLD.LIF");
    });
    ASSERT_NE(renamed, calls.end());
    EXPECT_TRUE(renamed->shielded) << "the rename over the old file";
    EXPECT_FALSE(Shielded()) << "the program's own signals are blocked after the save";
}
