#pragma once
// What the desktop hands the program besides keys: a pattern file named on the command line or
// dropped on the window, pattern text pasted from the clipboard, and the request to copy the
// field to the clipboard. The front end posts them here; the program takes them where it
// waits for input and gives the copied text back through the front end.

#include <string>
#include <string_view>

struct HandedPattern {
    std::string path;   // the host path of a file; empty for pasted text
    std::string text;   // the file's whole text, or the pasted text
    std::string reason; // why the file could not be read; empty when it was
};

// Reads the file at a host path now, as the read dialog reads a file.
HandedPattern PatternFromFile(const std::string& path);

// A file the host has read already, by its name and its bytes, refused as the read dialog
// refuses a file larger than a pattern file may be (a host that reads one byte more than that
// tells a larger file).
HandedPattern PatternFromBytes(const std::string& path, std::string_view bytes);

// Pasted text of any length: more than a pattern file may hold is refused when taken, as a file
// that large would be, so only that much more is kept.
HandedPattern PatternFromText(std::string_view text);

// Power-on state (RunVivarix calls it): nothing waiting, no start pattern.
void ResetDesktop();

// The pattern the field opens on in place of its seeds; taking it clears it.
void SetStartPattern(HandedPattern pattern);
bool TakeStartPattern(HandedPattern& pattern);

// Patterns waiting for the program, oldest first; one handed in when all slots are taken is
// dropped.
constexpr int HandedPatternSlots = 8;
void HandPattern(HandedPattern pattern);
bool PatternWaiting();
HandedPattern TakeHandedPattern();

// A request to put the field on the clipboard; several before the program takes one are one.
void RequestFieldCopy();
bool CopyRequested();
bool TakeCopyRequest();

// The program's answer to a copy request, for the front end to put on the clipboard.
void PutOnClipboard(std::string_view text);

// What WaitForInput found waiting.
enum class WaitingInput { Key, Pattern, CopyRequest };

// Waits, as ReadKey does, until a key, a handed pattern or a copy request is waiting, and says
// which; a key comes first, then a copy request. Takes nothing: the caller reads the key or
// takes the pattern or the request.
WaitingInput WaitForInput();
