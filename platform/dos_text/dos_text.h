#pragma once
// Text as DOS programs read it, without any file: the line and end-of-text rules, integers as
// the pattern files write them, and letter case as DOS compares names. Pure, so that the
// pattern formats build on it without the host's files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Blanks, tabs, line ends and every other control character: the codes 20h and below.
bool IsBlankCode(char c);

// The lower-case form of an ASCII letter; every other character as it is.
char LowerAscii(char c);

// Names compare as DOS compares them: ASCII letters without regard to case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The text ends at its physical end or at the first Ctrl-Z; a line ends at CR LF, at CR alone
// or at LF alone.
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

// One such run of characters as an integer, values beyond +-bound held at it; false, `value`
// untouched, when it is no integer.
bool ParseTextInteger(std::string_view token, std::int64_t bound, std::int64_t& value);

// The line end that DOS text files are written with.
constexpr std::string_view DosLineEnd = "\r\n";
