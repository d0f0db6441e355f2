#pragma once
// DOS-like files on the host: names as a DOS user types them, text read by the DOS text
// rules, and files replaced whole or not at all.
//
// A typed name uses `\` (or `/`) between folders. Each part is looked up as typed first and,
// when no entry has exactly that name, as an entry whose name differs only in letter case,
// so that "glider.lif" finds GLIDER.LIF. Nothing else in a name is interpreted: no shell, no
// wildcards, no variables; a name that does not resolve is simply not found.

#include <cstddef>
#include <string>
#include <string_view>

// Names compare as DOS compares them: ASCII letters without regard to case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The host path of a regular, readable file for the typed name: a relative name is looked for
// in the current folder first, then in the pattern collection. Empty when not found.
std::string ResolveReadName(std::string_view dos_name);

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

// Reads the whole file at `path` into `content`. Returns an empty string on success, else
// the reason in a few lower-case words ("file too large").
std::string ReadTextFile(const std::string& path, std::string& content);

// Creates or replaces the file of the typed name (relative names: in the current folder) with
// `content`. The new content goes to a temporary file in the same folder, is flushed to disk
// and then renamed over the old file, so that a failure leaves an existing file as it was.
// Returns an empty string on success, else the reason ("permission denied").
std::string ReplaceTextFile(std::string_view dos_name, std::string_view content);

// Text as DOS programs read it. The text ends at its physical end or at the first Ctrl-Z; a
// line ends at CR LF, at CR alone or at LF alone.
struct TextReader {
    std::string_view text; // up to the first Ctrl-Z
    std::size_t pos = 0;
    int line = 1; // the line that `pos` stands on, counted from 1
};

TextReader MakeTextReader(std::string_view content);

bool AtEndOfText(const TextReader& reader);

// Skips blanks, tabs, line ends and other control characters; true if nothing else is left.
bool SkipToEndOfText(TextReader& reader);

// Reads the rest of the current line, keeps its first n characters, and moves past the line
// end.
std::string ReadTextLine(TextReader& reader, std::size_t n);

// The rest of the current line, of any length, without its line end; moves past the line end.
std::string_view ReadTextLineView(TextReader& reader);

// Moves past the next line end (or to the end of the text).
void SkipTextLine(TextReader& reader);

// Reads one integer: characters of code 20h or below are skipped, line ends included; the run
// of characters above 20h that follows must be an optional sign, then decimal digits or "$"
// and hexadecimal digits. At the end of the text, before any such run, the integer is 0.
// Returns false, consuming the run, when it is no integer. Values beyond +-TextIntegerBound are
// held at that bound.
constexpr long TextIntegerBound = 1000000;
bool ReadTextInteger(TextReader& reader, long& value);

// The line end that DOS text files are written with.
constexpr std::string_view DosLineEnd = "\r\n";
