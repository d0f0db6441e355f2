#pragma once
// The console of the emulated PC: keyboard, text cursor, console text, speaker, delay,
// random numbers and the end of the program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Scan codes of the extended keys that arrive as 0 followed by the code.
namespace ScanCode {
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                       F9 = 67, F10 = 68;
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                       PgDn = 81, Ins = 82, Del = 83;
} // namespace ScanCode

// Character codes of the plain keys that have no printable glyph.
namespace KeyCode {
constexpr std::uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
} // namespace KeyCode

// A key by the name the runner's scripts and the web page give it ("F1", "Up", "PgDn", "Enter",
// "Space"), in any letter case; nothing for another name.
struct NamedKey {
    std::uint8_t code;
    bool extended; // posted as 0, then `code` as the scan code
};
std::optional<NamedKey> FindNamedKey(std::string_view name);

// First of all at start: binds console input and output to the keyboard and the screen.
void InitConsole();

// Power-on state of the console (RunProgram calls it): no key waiting, the random sequence
// from its start.
void ResetConsole();

// Room in the key queue; a code posted when it is full is dropped.
constexpr int KeyQueueCodes = 64;

// True while a key code is waiting (the second code of an extended key too); never waits.
bool KeyPressed();

// The same without being a key test: the front end hears nothing of it, and a drain goes on.
bool KeyWaiting();

// Waits for a key and returns its code; an extended key gives 0, then its scan code.
std::uint8_t ReadKey();

// Places the text cursor of display page 0; column and row counted from 1.
void SetTextCursor(int column, int row);

// Clears the whole text screen and homes the cursor.
void ClearTextScreen();

// Writes text at the cursor in the console's colours, then moves to the next line. The
// colours are light grey on black (attribute 07h) in text mode, pixel value 3 in mode 4.
void WriteConsoleLine(std::string_view text);

// Reads a line typed at the keyboard, echoed at the text cursor in the console's colours;
// Backspace removes the last character from the line and the screen, Enter ends the line and
// moves to the next one. Keeps the first n characters. Esc abandons the line: no line is
// returned and the cursor stays after the echo. Extended keys and control codes other than
// these are consumed and ignored; at most TypedLineChars characters are taken. Given `tab`,
// Tab ends the line too, where the cursor stands, and sets it; else Tab is ignored as well.
std::optional<std::string> ReadTypedLine(int n, bool* tab = nullptr);
constexpr int TypedLineChars = 127;

// True while ReadTypedLine waits for the keys of a line: a front end may offer a keyboard.
bool ReadingTypedLine();
// The characters of that line so far, 0-terminated; empty when no line is being read. A front
// end with a text field of its own keeps the field to it.
const char* TypedLineSoFar();

// One of the closing generations has been written: the screen may show it before the next.
void ShowClosingGeneration();

void ToneOn(int freq_hz);
void ToneOff();
void Delay(int delay_ms);

// An integer from 0 to n - 1; the same sequence at every program start.
int RandomInteger(int n);

// A monotonic clock of high resolution, in seconds.
double ReadClockSeconds();

// Ends the program with the exit code.
[[noreturn]] void EndProgram(int exit_code);
