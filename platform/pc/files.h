#pragma once
// DOS-like files on the host: names as a DOS user types them, files read whole, the pattern
// collection's folder, and the words that say why a file call failed. The text inside the files
// is read by platform/dos_text/dos_text.h; files are written whole by
// platform/whole_file/whole_file.h.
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
struct FileTarget {
    std::string path;   // the file meant; empty when there is none
    std::string reason; // why there is none
};
FileTarget FindReadTarget(std::string_view dos_name);

// What a typed name means for writing: a relative name is in the current folder, and an entry
// of that name but for letter case is the one meant, rather than a second file that DOS would
// take for the same. Without a path the reason is "invalid name" (empty, or ending in a
// separator) or "no such folder".
FileTarget FindWriteTarget(std::string_view dos_name);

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

// The path of `name` inside `folder` (which may end in a separator, as the root does).
std::string PathInFolder(const std::string& folder, std::string_view name);

// The names of the entries of `folder` that `take` accepts, in name order, so that what is
// chosen or shown among them does not depend on the order of the folder. None when the folder
// cannot be read.
std::vector<std::string> FolderEntryNames(const std::string& folder,
                                          const std::function<bool(std::string_view)>& take);

// The reason a file call failed with `error`, in a few lower-case words ("permission denied",
// "disk full", NotFoundReason, FileTooLargeReason).
std::string FileErrorReason(int error);
