#include "platform/pc/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "platform/dos_text/dos_text.h"

namespace {

std::string collection_override;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The parts of a typed name; empty parts (doubled or trailing separators) are dropped.
std::vector<std::string> SplitName(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) {
            ++end;
        }
        if (end > start) {
            parts.emplace_back(name.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

std::string Join(const std::string& folder, std::string_view part) {
    std::string path = folder;
    if (path.back() != '/') {
        path += '/';
    }
    path += part;
    return path;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsEntry(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// An entry that a name leads to, through symbolic links: a dangling link leads nowhere.
bool IsTarget(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// O_NONBLOCK: opening a named pipe must not wait for a writer; it is refused after the open.
int OpenForReading(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// A folder opens for reading on Linux as well: only a regular file counts.
bool IsReadableFile(const std::string& path) {
    int fd = OpenForReading(path);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular;
}

// The names of the entries of `folder` that `take` accepts, in name order, so that what is
// chosen or shown among them does not depend on the order of the folder.
template <typename Take> std::vector<std::string> EntryNames(const std::string& folder, Take take) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        if (take(std::string_view(entry->d_name))) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The entries of `folder` whose names equal `part` but for letter case.
std::vector<std::string> CaseVariants(const std::string& folder, std::string_view part) {
    return EntryNames(folder, [&](std::string_view name) {
        return name != part && SameIgnoringCase(name, part);
    });
}

// The path of `part` inside `folder` that `accept` takes: the name as typed first, then its
// case variants. Empty when none is taken.
std::string FindPart(const std::string& folder, std::string_view part,
                     bool (*accept)(const std::string&)) {
    std::string exact = Join(folder, part);
    if (accept(exact)) {
        return exact;
    }
    for (const std::string& name : CaseVariants(folder, part)) {
        std::string path = Join(folder, name);
        if (accept(path)) {
            return path;
        }
    }
    return {};
}

// The folder that all parts but the last lead to from `base`; empty when one is missing.
std::string ResolveFolders(std::string base, const std::vector<std::string>& parts) {
    for (std::size_t i = 0; i + 1 < parts.size() && !base.empty(); ++i) {
        base = FindPart(base, parts[i], IsFolder);
    }
    return base;
}

// A name that ends in a separator names a folder.
bool IsUsableName(std::string_view name) {
    return !name.empty() && name.find('\0') == std::string_view::npos && !IsSeparator(name.back());
}

std::string StartFolder(std::string_view name) {
    return IsSeparator(name.front()) ? "/" : ".";
}

std::string Reason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOENT:
    case ENOTDIR:
        return std::string(NotFoundReason);
    case EISDIR:
        return "a folder has that name";
    case EROFS:
        return "disk is write-protected";
    case ENOSPC:
    case EDQUOT:
        return "disk full";
    case EFBIG:
        return std::string(FileTooLargeReason);
    case ENAMETOOLONG:
        return "name too long";
    case EIO:
        return "disk error";
    case EEXIST:
        return std::string(FileExistsReason);
    default: {
        std::string text = std::strerror(error);
        if (!text.empty()) {
            text[0] = LowerAscii(text[0]);
        }
        return text;
    }
    }
}

std::string ExecutableFolder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    std::string_view exe(path, static_cast<std::size_t>(length));
    std::size_t slash = exe.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    return std::string(exe.substr(0, slash == 0 ? 1 : slash));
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
    return Join(folder,
                std::string(TempPrefix) + std::to_string(getpid()) + "-" + std::string(rest));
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
    const std::string path = Join(folder, name);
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
         EntryNames(folder, [](std::string_view name) { return TempWriter(name) > 0; })) {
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

std::string FileErrorReason(int error) {
    return Reason(error);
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

ReadTarget FindReadTarget(std::string_view dos_name) {
    const ReadTarget not_found = {{}, std::string(NotFoundReason)};
    if (!IsUsableName(dos_name)) {
        return not_found;
    }
    std::vector<std::string> parts = SplitName(dos_name);
    if (parts.empty()) {
        return not_found;
    }
    std::string start = StartFolder(dos_name);
    std::string bases[] = {start, start == "." ? CollectionFolder() : std::string()};
    for (const std::string& base : bases) {
        if (base.empty()) {
            continue;
        }
        std::string folder = ResolveFolders(base, parts);
        if (folder.empty()) {
            continue;
        }
        std::string path = FindPart(folder, parts.back(), IsReadableFile);
        if (!path.empty()) {
            return {path, {}};
        }
        std::string entry = FindPart(folder, parts.back(), IsTarget);
        if (!entry.empty()) {
            std::string content;
            return {{}, ReadTextFile(entry, content)};
        }
    }
    return not_found;
}

std::string FindCollectionFolder(const std::string& exe_folder) {
    if (exe_folder.empty()) {
        return {};
    }
    for (std::string_view relative : {"patterns", "../share/vivarix/patterns"}) {
        std::string folder = Join(exe_folder, relative);
        if (IsFolder(folder)) {
            return folder;
        }
    }
    return {};
}

std::vector<std::string> ReadableFileNames(const std::string& folder) {
    return EntryNames(folder,
                      [&](std::string_view name) { return IsReadableFile(Join(folder, name)); });
}

std::string CollectionFolder() {
    if (!collection_override.empty()) {
        return collection_override;
    }
    return FindCollectionFolder(ExecutableFolder());
}

void SetCollectionFolder(std::string folder) {
    collection_override = std::move(folder);
}

std::string ReadTextFile(const std::string& path, std::string& content) {
    content.clear();
    int fd = OpenForReading(path);
    if (fd < 0) {
        return Reason(errno);
    }
    std::string reason;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        reason = Reason(errno);
    } else if (!S_ISREG(st.st_mode)) {
        reason = "not a file";
    } else if (static_cast<std::size_t>(st.st_size) > MaxTextFileBytes) {
        reason = FileTooLargeReason;
    }
    char block[4096];
    while (reason.empty()) {
        ssize_t got = read(fd, block, sizeof block);
        if (got < 0) {
            if (errno != EINTR) {
                reason = Reason(errno);
            }
            continue;
        }
        if (got == 0) {
            break;
        }
        content.append(block, static_cast<std::size_t>(got));
        if (content.size() > MaxTextFileBytes) {
            reason = FileTooLargeReason;
        }
    }
    close(fd);
    if (!reason.empty()) {
        content.clear();
    }
    return reason;
}

std::string ReplaceTextFile(std::string_view dos_name, std::string_view content) {
    if (!IsUsableName(dos_name)) {
        return "invalid name";
    }
    std::vector<std::string> parts = SplitName(dos_name);
    if (parts.empty()) {
        return "invalid name";
    }
    std::string folder = ResolveFolders(StartFolder(dos_name), parts);
    if (folder.empty()) {
        return "no such folder";
    }
    // Replace the file a DOS user means even when its name differs in letter case, rather
    // than leave two files that DOS would take for one.
    std::string target = FindPart(folder, parts.back(), IsEntry);
    if (target.empty()) {
        target = Join(folder, parts.back());
    }
    return WriteWholeFile(target, content, Naming::Replace);
}
