#include "platform/whole_file/whole_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "platform/pc/files.h"

namespace {

// The words of a failed write: those of any file call, and one for a name that is taken.
std::string Reason(int error) {
    return error == EEXIST ? std::string(FileExistsReason) : FileErrorReason(error);
}

mode_t NewFileMode(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        return st.st_mode & 07777;
    }
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A file that this user may not write, or that nobody may (root writes anything): replacing it
// would undo what its owner meant by taking the write permission away.
bool IsReadOnlyFile(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES);
}

std::string WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t written = write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Reason(errno);
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// The rename is durable only once the folder itself is on disk; some file systems cannot sync
// a folder, and the file is complete either way, so a failure here is not reported.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The writer's process id in a hidden name ".vivarix-PID-..."; 0 for any other name.
pid_t TempWriter(std::string_view name) {
    if (!name.starts_with(TempPrefix)) {
        return 0;
    }
    name.remove_prefix(TempPrefix.size());
    long pid = 0;
    std::size_t digits = 0;
    while (digits < name.size() && digits < 9 && name[digits] >= '0' && name[digits] <= '9') {
        pid = pid * 10 + (name[digits] - '0');
        ++digits;
    }
    const bool well_formed = digits > 0 && digits + 1 < name.size() && name[digits] == '-';
    return well_formed ? static_cast<pid_t>(pid) : 0;
}

std::string TempName(const std::string& folder, std::string_view rest) {
    return PathInFolder(folder, std::string(TempPrefix) + std::to_string(getpid()) + "-" +
                                    std::string(rest));
}

// A writer holds its file's lock from the moment it made it until it closes it; one whose
// process is gone (or one made more than a minute ago, where the process id may have been
// reused since) holds it no longer, and nothing else locks such a file.
constexpr long AbandonedAfterSeconds = 60;

// Removes `name` in `folder` if it is the hidden copy of a writer that was killed: a regular
// file of this user, unlocked, and its writer gone or the file old. Locked while it is judged,
// so that no writer takes it up meanwhile.
void RemoveIfAbandoned(const std::string& folder, std::string_view name) {
    const pid_t writer = TempWriter(name);
    if (writer <= 0 || writer == getpid()) {
        return;
    }
    const std::string path = PathInFolder(folder, name);
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const bool gone = kill(writer, 0) != 0 && errno == ESRCH;
        const bool old = time(nullptr) - st.st_mtime > AbandonedAfterSeconds;
        if (gone || old) {
            unlink(path.c_str());
        }
    }
    close(fd);
}

void RemoveAbandonedCopies(const std::string& folder) {
    for (const std::string& name :
         FolderEntryNames(folder, [](std::string_view name) { return TempWriter(name) > 0; })) {
        RemoveIfAbandoned(folder, name);
    }
}

// Links the unnamed file `self` (its /proc path) as `temp` and renames that over `target`: 0,
// or the error of the call that failed, the link undone. System calls only, so that a child
// forked from a program with threads may make them.
int LinkAndRename(const char* self, const char* temp, const char* target) {
    if (linkat(AT_FDCWD, self, AT_FDCWD, temp, AT_SYMLINK_FOLLOW) != 0) {
        return errno;
    }
    if (rename(temp, target) != 0) {
        int error = errno;
        unlink(temp);
        return error;
    }
    return 0;
}

// LinkAndRename in a child process: a kill of the program between the two calls, which would
// leave the second name behind, does not reach the child, which finishes the rename. The child
// is forked with every signal blocked, so that one sent to the whole process group (Ctrl+C at
// the terminal, a hang-up) does not end it between the calls either. A kill of the child too
// (SIGKILL to the group) leaves the second name, unlocked once both are gone, for the next
// file written in the folder to remove.
int LinkAndRenameApart(const char* self, const char* temp, const char* target) {
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pid_t child = fork();
    if (child == 0) {
        _exit(LinkAndRename(self, temp, target));
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (child < 0) {
        return LinkAndRename(self, temp, target);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : EINTR;
}

bool IsSameFile(int fd, const std::string& path) {
    struct stat open_file;
    struct stat named;
    return fstat(fd, &open_file) == 0 && stat(path.c_str(), &named) == 0 &&
           open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// Gives the complete unnamed file the target's name. A new name is linked at once; an existing
// file is replaced by a rename, which needs a second name for the new file between the link and
// the rename.
int LinkUnnamed(const PendingFile& file, const std::string& target, Naming naming) {
    std::string self = "/proc/self/fd/" + std::to_string(file.fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    int error = errno;
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100 && error == EEXIST && naming == Naming::Replace;
         ++attempt) {
        std::string temp = TempName(file.folder, std::to_string(serial++));
        error = LinkAndRenameApart(self.c_str(), temp.c_str(), target.c_str());
        if (error == 0 || IsSameFile(file.fd, target)) {
            return 0; // the child's status may be lost where children are reaped unasked
        }
    }
    return error;
}

// Gives the complete file under its hidden name the target's name. Where the file system cannot
// rename without replacing, a second link does it.
int RenameNamed(const PendingFile& file, const std::string& target, Naming naming) {
    if (naming == Naming::Replace) {
        return rename(file.temp.c_str(), target.c_str()) == 0 ? 0 : errno;
    }
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, file.temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL) {
        return errno;
    }
#endif
    if (link(file.temp.c_str(), target.c_str()) != 0) {
        return errno;
    }
    unlink(file.temp.c_str());
    return 0;
}

} // namespace

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string OpenPendingFile(const std::string& folder, PendingFile& file) {
    IgnoreFileSizeSignal();
    RemoveAbandonedCopies(folder);
    file = PendingFile{};
    file.folder = folder;
    if (access("/proc/self/fd", F_OK) == 0) {
        file.fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    }
    if (file.fd < 0) {
        file.temp = TempName(folder, "XXXXXX");
        file.fd = mkostemp(file.temp.data(), O_CLOEXEC);
        if (file.fd < 0) {
            const int error = errno;
            file.temp.clear();
            return Reason(error);
        }
    }
    // The lock says that the file is being written; flock works on an unnamed file and on NFS
    // alike. A file system without locks still gets the file written.
    flock(file.fd, LOCK_EX | LOCK_NB);
    return {};
}

std::string WritePendingFile(PendingFile& file, std::string_view content) {
    return WriteAll(file.fd, content);
}

std::string NamePendingFile(PendingFile& file, const std::string& target, Naming naming) {
    if (naming == Naming::Replace && IsReadOnlyFile(target)) {
        return std::string(ReadOnlyReason);
    }
    if (fchmod(file.fd, NewFileMode(target)) != 0 || fsync(file.fd) != 0) {
        return Reason(errno);
    }
    const int error =
        file.temp.empty() ? LinkUnnamed(file, target, naming) : RenameNamed(file, target, naming);
    if (error != 0) {
        return Reason(error);
    }
    file.temp.clear();
    SyncFolder(file.folder);
    return {};
}

void ClosePendingFile(PendingFile& file) {
    if (!file.temp.empty()) {
        unlink(file.temp.c_str());
    }
    if (file.fd >= 0) {
        // After the fsync of a named file its content is on disk: closing has nothing left to
        // fail on, and an unnamed one is dropped.
        close(file.fd);
    }
    file = PendingFile{};
}

std::string WriteWholeFile(const std::string& target, std::string_view content,
                           const std::function<std::string(PendingFile&)>& name) {
    PendingFile file;
    std::string reason = OpenPendingFile(FolderOf(target), file);
    if (reason.empty()) {
        reason = WritePendingFile(file, content);
    }
    if (reason.empty()) {
        reason = name(file);
    }
    ClosePendingFile(file);
    return reason;
}

std::string WriteWholeFile(const std::string& target, std::string_view content, Naming naming) {
    return WriteWholeFile(target, content,
                          [&](PendingFile& file) { return NamePendingFile(file, target, naming); });
}

std::string CannotWrite(const std::string& path, std::string_view reason) {
    return "cannot write " + path + ": " + std::string(reason);
}

void WriteOutputFile(const std::string& path, std::string_view content) {
    const std::string reason = WriteWholeFile(path, content, Naming::Replace);
    if (!reason.empty()) {
        throw std::runtime_error(CannotWrite(path, reason));
    }
}

std::string ReplaceTextFile(std::string_view dos_name, std::string_view content) {
    const FileTarget target = FindWriteTarget(dos_name);
    if (target.path.empty()) {
        return target.reason;
    }
    return WriteWholeFile(target.path, content, Naming::Replace);
}
