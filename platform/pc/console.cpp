#include "platform/pc/console.h"

#include <array>
#include <climits>

#include "platform/dos_text/dos_text.h"
#include "platform/pc/bios.h"
#include "platform/pc/frontend.h"

namespace {

struct KeyName {
    std::string_view name;
    NamedKey key;
};

// clang-format off
constexpr KeyName KeyNames[] = {
    {"F1",   {ScanCode::F1, true}}, {"F2", {ScanCode::F2, true}}, {"F3",  {ScanCode::F3,  true}},
    {"F4",   {ScanCode::F4, true}}, {"F5", {ScanCode::F5, true}}, {"F6",  {ScanCode::F6,  true}},
    {"F7",   {ScanCode::F7, true}}, {"F8", {ScanCode::F8, true}}, {"F9",  {ScanCode::F9,  true}},
    {"F10",  {ScanCode::F10, true}},
    {"Up",   {ScanCode::Up,   true}}, {"Down",  {ScanCode::Down,  true}},
    {"Left", {ScanCode::Left, true}}, {"Right", {ScanCode::Right, true}},
    {"Home", {ScanCode::Home, true}}, {"End",   {ScanCode::End,   true}},
    {"PgUp", {ScanCode::PgUp, true}}, {"PgDn",  {ScanCode::PgDn,  true}},
    {"Ins",  {ScanCode::Ins,  true}}, {"Del",   {ScanCode::Del,   true}},
    {"Enter",     {KeyCode::Enter,     false}}, {"Esc",   {KeyCode::Esc,   false}},
    {"Tab",       {KeyCode::Tab,       false}}, {"Space", {KeyCode::Space, false}},
    {"Backspace", {KeyCode::Backspace, false}},
};
// clang-format on

// The key queue: a ring of codes, posted by the front end and taken by ReadKey.
std::array<std::uint8_t, KeyQueueCodes> key_queue;
int key_head = 0;  // next code to take
int key_count = 0; // codes waiting

// Key tests in a row that found none since the last key was read; it stops short of
// overflowing however long the program polls.
int empty_tests = 0;

// A drain tests, reads the key it found and tests again. That last test only ends the drain:
// it is no turn in which the program looked for a key and went on without one, so it does
// not count as a test that found none, and the key typed after a page that ends on any key is
// not drained away by the next menu.
bool key_announced = false; // the last key test found a key
bool drain_read = false;    // the last key operation read a key that a key test had found

bool typing_line = false; // ReadTypedLine is reading
std::string typed_line;   // its line so far

// 32-bit linear congruential generator; its high bits scale to 0..n-1.
constexpr std::uint32_t RandomSeed = 0x2F6B4E1Du;
std::uint32_t random_state = RandomSeed;

constexpr std::uint8_t ConsoleAttribute = 0x07; // light grey on black
constexpr std::uint8_t ConsolePixelValue = 3;   // the brightest pixel value of mode 4

void PutConsoleChar(std::uint8_t code) {
    WriteTeletype(code, ConsolePixelValue, ConsoleAttribute);
}

void PutConsoleText(std::string_view text) {
    for (char c : text) {
        PutConsoleChar(static_cast<std::uint8_t>(c));
    }
}

bool PostCodes(std::uint8_t first, std::uint8_t second, int count) {
    if (key_count + count > KeyQueueCodes) {
        return false;
    }
    key_queue[static_cast<std::size_t>((key_head + key_count) % KeyQueueCodes)] = first;
    if (count == 2) {
        key_queue[static_cast<std::size_t>((key_head + key_count + 1) % KeyQueueCodes)] = second;
    }
    key_count += count;
    return true;
}

} // namespace

std::optional<NamedKey> FindNamedKey(std::string_view name) {
    for (const KeyName& named : KeyNames) {
        if (SameIgnoringCase(name, named.name)) {
            return named.key;
        }
    }
    return std::nullopt;
}

void InitConsole() {
    // Nothing to bind: the emulated keyboard and screen serve the console from power-on.
}

void ResetConsole() {
    key_head = 0;
    key_count = 0;
    empty_tests = 0;
    key_announced = false;
    drain_read = false;
    typing_line = false;
    random_state = RandomSeed;
}

void PostKeyCode(std::uint8_t code) {
    PostCodes(code, 0, 1);
}

// Both codes or none, so that a full queue never splits an extended key.
void PostExtendedKey(std::uint8_t scan_code) {
    PostCodes(0, scan_code, 2);
}

bool KeyPressed() {
    const bool ends_drain = drain_read;
    drain_read = false;
    if (key_count == 0 && !ends_drain) {
        if (empty_tests < INT_MAX) {
            ++empty_tests;
        }
        CurrentFrontEnd().KeyTestFoundNone(empty_tests);
    }
    key_announced = key_count != 0;
    return key_announced;
}

std::uint8_t ReadKey() {
    while (key_count == 0) {
        CurrentFrontEnd().WaitForKey();
    }
    const std::uint8_t code = key_queue[static_cast<std::size_t>(key_head)];
    key_head = (key_head + 1) % KeyQueueCodes;
    --key_count;
    empty_tests = 0;
    drain_read = key_announced;
    key_announced = false;
    CurrentFrontEnd().KeyTaken();
    return code;
}

bool KeyWaiting() {
    return key_count != 0;
}

void SetTextCursor(int column, int row) {
    SetBiosCursor(static_cast<std::uint8_t>(column - 1), static_cast<std::uint8_t>(row - 1));
}

void ClearTextScreen() {
    ClearDisplay();
}

void WriteConsoleLine(std::string_view text) {
    CurrentFrontEnd().ConsoleLine(text.data(), static_cast<int>(text.size()));
    PutConsoleText(text);
    PutConsoleText("\r\n");
}

std::optional<std::string> ReadTypedLine(int n, bool* tab) {
    // Where each echoed character was drawn, so that Backspace erases it even across a wrap.
    std::array<std::uint8_t, TypedLineChars> columns{};
    std::array<std::uint8_t, TypedLineChars> rows{};
    std::string& line = typed_line;
    line.clear();
    typing_line = true;
    for (;;) {
        const std::uint8_t code = ReadKey();
        if (code == 0) {
            ReadKey(); // the scan code of an extended key
        } else if (code == KeyCode::Esc) {
            typing_line = false;
            return std::nullopt;
        } else if (code == KeyCode::Enter) {
            PutConsoleText("\r\n");
            break;
        } else if (code == KeyCode::Tab && tab != nullptr) {
            *tab = true;
            break;
        } else if (code == KeyCode::Backspace) {
            if (!line.empty()) {
                line.pop_back();
                const std::size_t at = line.size();
                SetBiosCursor(columns[at], rows[at]);
                PutConsoleChar(' ');
                SetBiosCursor(columns[at], rows[at]);
            }
        } else if (code >= KeyCode::Space && line.size() < TypedLineChars) {
            const VideoState& video = CurrentVideoState();
            columns[line.size()] = video.cursor_column;
            rows[line.size()] = video.cursor_row;
            line.push_back(static_cast<char>(code));
            PutConsoleChar(code);
        }
    }
    typing_line = false; // Enter, or Tab asking for a listing
    if (n >= 0 && line.size() > static_cast<std::size_t>(n)) {
        line.resize(static_cast<std::size_t>(n));
    }
    return line;
}

bool ReadingTypedLine() {
    return typing_line;
}

const char* TypedLineSoFar() {
    return typing_line ? typed_line.c_str() : "";
}

void ShowClosingGeneration() {
    CurrentFrontEnd().ClosingGeneration();
}

void ToneOn(int freq_hz) {
    CurrentFrontEnd().Tone(freq_hz);
}
void ToneOff() {
    CurrentFrontEnd().Tone(0);
}
void Delay(int delay_ms) {
    CurrentFrontEnd().Delay(delay_ms);
}

int RandomInteger(int n) {
    if (n <= 0) {
        return 0;
    }
    random_state = random_state * 1664525u + 1013904223u;
    const std::uint64_t scaled = std::uint64_t{random_state} * static_cast<std::uint32_t>(n);
    return static_cast<int>(scaled >> 32);
}

double ReadClockSeconds() {
    return CurrentFrontEnd().ClockSeconds();
}

void EndProgram(int exit_code) {
    throw ProgramEnded{exit_code};
}
