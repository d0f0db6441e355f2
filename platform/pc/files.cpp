#include "platform/pc/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/dos_text/dos_text.h"

std::string PathInFolder(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

std::vector<std::string> FolderEntryNames(const std::string& folder,
                                          const std::function<bool(std::string_view)>& take) {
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

std::string FileErrorReason(int error) {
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
    default: {
        std::string text = std::strerror(error);
        if (!text.empty()) {
            text[0] = LowerAscii(text[0]);
        }
        return text;
    }
    }
}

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

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsEntry(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// An entry that a name leads to, through symbolic links: a dangling link leads nowhere, a loop
// of links to an entry that cannot be read.
bool IsTarget(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR && IsEntry(path));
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

// The entries of `folder` whose names equal `part` but for letter case.
std::vector<std::string> CaseVariants(const std::string& folder, std::string_view part) {
    return FolderEntryNames(folder, [&](std::string_view name) {
        return name != part && SameIgnoringCase(name, part);
    });
}

// The path of `part` inside `folder` that `accept` takes: the name as typed first, then its
// case variants. Empty when none is taken.
std::string FindPart(const std::string& folder, std::string_view part,
                     bool (*accept)(const std::string&)) {
    std::string exact = PathInFolder(folder, part);
    if (accept(exact)) {
        return exact;
    }
    for (const std::string& name : CaseVariants(folder, part)) {
        std::string path = PathInFolder(folder, name);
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

} // namespace

FileTarget FindReadTarget(std::string_view dos_name) {
    const FileTarget not_found = {{}, std::string(NotFoundReason)};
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
        std::string folder = PathInFolder(exe_folder, relative);
        if (IsFolder(folder)) {
            return folder;
        }
    }
    return {};
}

std::vector<std::string> ReadableFileNames(const std::string& folder) {
    return FolderEntryNames(
        folder, [&](std::string_view name) { return IsReadableFile(PathInFolder(folder, name)); });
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
        return FileErrorReason(errno);
    }
    std::string reason;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        reason = FileErrorReason(errno);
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
                reason = FileErrorReason(errno);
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

FileTarget FindWriteTarget(std::string_view dos_name) {
    if (!IsUsableName(dos_name)) {
        return {{}, "invalid name"};
    }
    std::vector<std::string> parts = SplitName(dos_name);
    if (parts.empty()) {
        return {{}, "invalid name"};
    }
    std::string folder = ResolveFolders(StartFolder(dos_name), parts);
    if (folder.empty()) {
        return {{}, "no such folder"};
    }
    // Replace the file a DOS user means even when its name differs in letter case, rather
    // than leave two files that DOS would take for one.
    std::string target = FindPart(folder, parts.back(), IsEntry);
    if (target.empty()) {
        target = PathInFolder(folder, parts.back());
    }
    return {target, {}};
}
