// vivarix-headless: the program on the emulated PC with no window, typing a key script.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frontends/headless/headless.h"
#include "patterns/pattern_dialogs.h"
#include "platform/desktop/desktop.h"
#include "platform/dos_text/visible_text.h"
#include "platform/whole_file/whole_file.h"

namespace {

// Exit status for every failure that ends in one of main's handlers, not just a mistyped option; 3
// is left to RunHeadless for a script that ran out.
constexpr int UsageError = 2;

constexpr const char* Usage =
    "usage: vivarix-headless [--keys TEXT | --script FILE] [--dir DIR] [--model-byte HEX]\n"
    "                        [--trace FILE] [[--] FILE]\n"
    "       vivarix-headless -h | --help | --version\n"
    "\n"
    "Runs the program, typing the script's keys whenever it waits for one; the field opens\n"
    "on the pattern FILE, centred, when one is given (any pattern file, told by its\n"
    "content; after -- a FILE may start with -).\n"
    "  --keys TEXT       the script itself\n"
    "  --script FILE     the script from a file (its line ends are ignored)\n"
    "  --dir DIR         the program's current directory\n"
    "  --model-byte HEX  the machine model byte (default FC; FD is a PCjr)\n"
    "  --trace FILE      one line per interrupt, console line and tone\n"
    "\n"
    "Script: characters stand for themselves; {F1} ... {F10}, {Up} {Down} {Left} {Right}\n"
    "{Home} {End} {PgUp} {PgDn} {Ins} {Del} {Enter} {Esc} {Tab} {Backspace} {Space} name\n"
    "keys; {wait N} lets N key tests find no key before the next key (the running field\n"
    "goes on for N + 1 groups of generations; without a wait, 2); {shot FILE.png} saves the\n"
    "screen as a picture, {shot43 FILE.png} as a 4:3 monitor shows it (1280 x 960), and\n"
    "{dump FILE} the 16384 bytes of display memory, all when the program next waits for a\n"
    "key; {record FILE.gif} ... {stop} records the 4:3 screen as an animated GIF, a frame\n"
    "for every wait, at 180 generations a second; {drop FILE} and {paste TEXT} hand it a\n"
    "pattern file or text (| for a line end) and {copy FILE} writes the field there as\n"
    "RLE, as a drop, Ctrl+V and Ctrl+C do in the window; {undo}, {redo} and {reset} undo\n"
    "a change of the field, redo it, or reset the field to the pattern its runs started\n"
    "from, as Ctrl+Z, Ctrl+Y and Ctrl+R do; {{ is a literal brace. A script is at most\n"
    "16 MiB.\n"
    "\n"
    "Exit status: the program's own; 3 when the script ran out first; 2 for a usage error,\n"
    "a FILE that is no pattern the field can hold, or a file the runner cannot read or\n"
    "write.\n";

// Derives from std::runtime_error, so main has to catch it before std::exception; the type alone
// decides whether the usage text follows the message.
struct UsageFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes one or two hex digits in either case, with an optional 0x in front and an optional h
// behind: FC, 0xFC and FCh all give 15 * 16 + 12 = 252. A bare "0x" keeps its prefix, as nothing
// would be left after it, and is then refused at the x.
std::uint8_t ParseModelByte(std::string_view given) {
    std::string_view text = given;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) {
        text.remove_suffix(1);
    }
    unsigned value = 0;
    std::size_t digits = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            break;
        }
        value = value * 16 + static_cast<unsigned>(digit);
        ++digits;
    }
    // The loop stops at the first character that is no hex digit, so a count short of the text's
    // length means a stray character. More than two digits are refused even if the value would
    // fit, as in 001; this also covers long input on which `value` wrapped round.
    if (digits == 0 || digits != text.size() || digits > 2) {
        throw UsageFault("--model-byte wants a hexadecimal byte, not " + std::string(given));
    }
    return static_cast<std::uint8_t>(value);
}

// Far more keys than any session types; the bound keeps an endless stream (/dev/zero, a
// pipe that never closes) from filling memory.
constexpr std::size_t MaxScriptBytes = std::size_t{16} << 20;

std::string ReadScript(const std::string& path) {
    std::error_code ignored;
    // With the error_code overload a path that cannot be examined does not throw here; it counts
    // as no folder, and the open below reports it.
    if (std::filesystem::is_directory(path, ignored)) {
        throw UsageFault("--script wants a file, and " + path + " is a folder");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw UsageFault("cannot read the script " + path);
    }
    std::string text;
    char chunk[1 << 16];
    // The last read usually comes up short and fails, yet has put bytes in the chunk; gcount keeps
    // that tail. A script of 70000 bytes arrives as 65536 and then 4464, and the next read, with
    // 0, ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Tested after every chunk, so the text never outgrows the limit by more than one chunk;
        // exactly 16 MiB is still accepted.
        if (text.size() > MaxScriptBytes) {
            throw UsageFault("the script " + path + " is longer than 16 MiB");
        }
    }
    // Reaching the end also sets the fail bit, so only the bad bit tells a real read error from a
    // normal end.
    if (in.bad()) {
        throw UsageFault("cannot read the script " + path);
    }
    return text;
}

// The pattern FILE, read and checked now: one the program would refuse ends the run before it
// starts.
HandedPattern CheckedStartPattern(const std::string& path) {
    HandedPattern pattern;
    // An empty reason means success; otherwise it is the text to show after the path.
    const std::string reason = ReadStartPattern(path, pattern);
    if (!reason.empty()) {
        throw std::runtime_error(VisibleText(path) + ": " + reason);
    }
    return pattern;
}

enum class Action { Run, Help, Version };

// Works from left to right and stops at the first fault or at a help or version option, so a fault
// before --help wins and one after it goes unseen. The argument after an option that takes a value
// is its value whatever it looks like: "--keys --help" types --help.
Action ParseArguments(int argc, char** argv, HeadlessOptions& options) {
    bool have_script = false;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--" && !options_ended) {
            options_ended = true; // what follows is a FILE whatever it starts with
            continue;
        }
        if (options_ended || !option.starts_with('-')) {
            if (options.start_pattern) {
                throw UsageFault("only one FILE");
            }
            // Read during parsing, before RunHeadless gets the options, so a relative FILE does
            // not depend on --dir, wherever that stands on the command line.
            options.start_pattern = CheckedStartPattern(argv[i]);
            continue;
        }
        if (option == "--help" || option == "-h") {
            return Action::Help;
        }
        if (option == "--version") {
            return Action::Version;
        }
        // The name has not been compared with the known options yet, hence a message that covers
        // both cases.
        if (i + 1 >= argc) {
            throw UsageFault(std::string(option) + ": unknown option or missing value");
        }
        const std::string value = argv[++i];
        if (option == "--keys" || option == "--script") {
            if (have_script) {
                throw UsageFault("only one of --keys and --script");
            }
            // A flag of its own, because an empty --keys value leaves options.keys looking unset.
            have_script = true;
            options.keys = option == "--keys" ? value : ReadScript(value);
        } else if (option == "--dir") {
            options.dir = value;
        } else if (option == "--model-byte") {
            options.model_byte = ParseModelByte(value);
        } else if (option == "--trace") {
            options.trace_path = value;
        } else {
            throw UsageFault(std::string(option) + ": unknown option");
        }
    }
    return Action::Run;
}

} // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    try {
        HeadlessOptions options;
        switch (ParseArguments(argc, argv, options)) {
        case Action::Help:
            std::cout << Usage;
            return 0;
        case Action::Version:
            std::cout << "vivarix " VIVARIX_VERSION "\n";
            return 0;
        case Action::Run:
            break;
        }
        const HeadlessResult result = RunHeadless(options);
        // Notices go to standard error and leave the exit status as it is.
        for (const std::string& notice : result.notices) {
            std::cerr << "vivarix-headless: " << notice << '\n';
        }
        return result.exit_status;
    } catch (const UsageFault& fault) {
        std::cerr << "vivarix-headless: " << VisibleText(fault.what()) << "\n\n" << Usage;
    } catch (const std::exception& failure) {
        // A malformed script, a FILE the program would refuse or a file the runner cannot use.
        std::cerr << "vivarix-headless: " << VisibleText(failure.what()) << '\n';
    }
    // Reached only from the two handlers; every path through the try block that does not throw has
    // already returned.
    return UsageError;
}
