#pragma once
// DOS-like files on the host: names as a DOS user types them, files read whole, and files
// replaced whole or not at all. The text inside them is read by platform/dos_text/dos_text.h.
//
// A typed name uses `\` (or `/`) between folders. Each part is looked up as typed first and,
// when no entry has exactly that name, as an entry whose name differs only in letter case,
// so that "glider.lif" finds GLIDER.LIF. Nothing else in a name is interpreted: no shell, no
// wildcards, no variables; a name that does not resolve is simply not found.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What a typed name leads to for reading: a relative name is looked for in the current folder
// first, then in the pattern collection. In each folder the name as typed and its case
// variants are tried for a regular, readable file; when none is, but an entry of that name is
// there (a file that cannot be read, a folder, a pipe, a device), the search ends with the
// reason, so that a file of one's own that cannot be read is never taken for the collection's.
constexpr std::string_view NotFoundReason = "not found";
struct ReadTarget {
    std::string path;   // the file to read; empty when there is none
    std::string reason; // without a path: NotFoundReason, or why the entry cannot be read
};
ReadTarget FindReadTarget(std::string_view dos_name);

// The names of the regular, readable files in `folder`, in name order.
std::vector<std::string> ReadableFileNames(const std::string& folder);

// The folder of the shipped pattern collection: "patterns" beside the executable, else
// ../share/vivarix/patterns from the executable's folder. Empty when neither exists.
std::string CollectionFolder();

// The collection folder for an executable in `exe_folder`, by the rule above.
std::string FindCollectionFolder(const std::string& exe_folder);

// Makes CollectionFolder() return `folder` (for hosts and tests that run the program from
// elsewhere); an empty folder goes back to the search beside the executable.
void SetCollectionFolder(std::string folder);

// Files larger than this are refused: no pattern comes near it.
constexpr std::size_t MaxTextFileBytes = 1 << 20;
constexpr std::string_view FileTooLargeReason = "file too large";

// Reads the whole file at `path` into `content`. Returns an empty string on success, else
// the reason in a few lower-case words ("file too large").
std::string ReadTextFile(const std::string& path, std::string& content);

// Creates or replaces the file of the typed name (relative names: in the current folder) with
// `content`, as WriteWholeFile does. A read-only file (no write permission for this user, or
// none for anyone) is refused, as DOS refuses to replace one. Returns an empty string on
// success, else the reason ("permission denied").
std::string ReplaceTextFile(std::string_view dos_name, std::string_view content);
constexpr std::string_view ReadOnlyReason = "file is read-only";

// A file-size limit (ulimit -f) must fail a write with EFBIG, as a full disk fails it, rather
// than end the program: every front end calls this first, and every file written whole too.
void IgnoreFileSizeSignal();

// ---- Host files that get their name only once they are whole ----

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

// Returns an empty string on success, else the reason.
std::string OpenPendingFile(const std::string& folder, PendingFile& file);

enum class Naming {
    Replace,   // a file of that name is replaced, unless it is read-only
    Exclusive, // nothing may have that name, a link included: FileExistsReason
};
constexpr std::string_view FileExistsReason = "file exists";

// Appends `content` to the file.
std::string WritePendingFile(PendingFile& file, std::string_view content);

// Puts the complete file on disk, with the mode a file of that name has (else the one a new
// file gets), and gives it the name `target`, which no link is followed through. The file
// stays open; on failure it keeps no name.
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

// WriteWholeFile replacing, for a front end's output: std::runtime_error
// ("cannot write PATH: REASON") when it fails.
void WriteOutputFile(const std::string& path, std::string_view content);

// "cannot write PATH: REASON".
std::string CannotWrite(const std::string& path, std::string_view reason);

// The reason a write failed with `error`, in a few lower-case words.
std::string FileErrorReason(int error);
