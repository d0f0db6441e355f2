#pragma once
// Host files that get their name only once they are whole: a save, a picture or a runner's
// output is on disk complete under its name, or, after a failure or a kill at any moment, the
// file of that name is as it was. A failure comes back as the reason, in the words of
// platform/pc/files.h (FileErrorReason), or as one of the reasons below.

#include <functional>
#include <string>
#include <string_view>

// A file-size limit (ulimit -f) must fail a write with EFBIG, as a full disk fails it, rather
// than end the program: every front end calls this first, and every file written whole too.
void IgnoreFileSizeSignal();

// How the hidden names of files being written start (the web page sweeps them at start).
constexpr std::string_view TempPrefix = ".vivarix-";

// A new file being written in a folder: it has no name at all where the file system allows
// that (a kill leaves nothing), else a hidden name of its own, ".vivarix-PID-...". While it is
// open its writer holds a lock on it, so that the next file written whole in that folder can
// tell such a name left by a killed writer (unlocked, and its writer gone or the file old) from
// one being written, and removes it.
struct PendingFile {
    int fd = -1;
    std::string folder;
    std::string temp; // the hidden name, if it has one
};

// Removes the copies that killed writers left in `folder`, then opens a new file there.
// Returns an empty string on success, else the reason.
std::string OpenPendingFile(const std::string& folder, PendingFile& file);

enum class Naming {
    Replace,   // a file of that name is replaced, unless it is read-only: ReadOnlyReason
    Exclusive, // nothing may have that name, a link included: FileExistsReason
};
constexpr std::string_view ReadOnlyReason = "file is read-only";
constexpr std::string_view FileExistsReason = "file exists";

// Appends `content` to the file.
std::string WritePendingFile(PendingFile& file, std::string_view content);

// Puts the complete file on disk, with the mode a file of that name has (else the one a new
// file gets), and gives it the name `target`, which no link is followed through. A read-only
// file (no write permission for this user, or none for anyone) is not replaced, as DOS refuses
// to replace one. The file stays open; on failure it keeps no name.
std::string NamePendingFile(PendingFile& file, const std::string& target, Naming naming);

// Closes the file; one that was not named is gone.
void ClosePendingFile(PendingFile& file);

// `content` as the file `target`, whole or not at all. Returns the reason it failed, if it did.
std::string WriteWholeFile(const std::string& target, std::string_view content, Naming naming);

// The same, named by `name` (a rule of the caller's on NamePendingFile) in the folder of `target`.
std::string WriteWholeFile(const std::string& target, std::string_view content,
                           const std::function<std::string(PendingFile&)>& name);

// The folder a new file at `path` is made in; "." for a bare name.
std::string FolderOf(const std::string& path);

// Creates or replaces the file that the typed name means for writing (FindWriteTarget of
// platform/pc/files.h) with `content`, as WriteWholeFile replacing does. Returns an empty
// string on success, else the reason ("invalid name", "permission denied").
std::string ReplaceTextFile(std::string_view dos_name, std::string_view content);

// WriteWholeFile replacing, for a front end's output: std::runtime_error
// ("cannot write PATH: REASON") when it fails.
void WriteOutputFile(const std::string& path, std::string_view content);

// "cannot write PATH: REASON".
std::string CannotWrite(const std::string& path, std::string_view reason);
