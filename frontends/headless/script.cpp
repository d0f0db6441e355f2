#include "frontends/headless/script.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/dos_text/dos_text.h"
#include "platform/pc/console.h"

namespace {

// The item words that stand for a command or a request, in any letter case.
template <typename Kind> struct Named {
    std::string_view name;
    Kind kind;
};

// clang-format off
constexpr Named<ScriptCommandKind> FileCommands[] = {
    {"shot", ScriptCommandKind::Shot}, {"shot43", ScriptCommandKind::Shot43},
    {"dump", ScriptCommandKind::Dump},
};
constexpr Named<FieldRequest> FieldRequests[] = {
    {"undo", FieldRequest::Undo}, {"redo", FieldRequest::Redo}, {"reset", FieldRequest::Reset},
};
// clang-format on

template <typename Kind, std::size_t N>
std::optional<Kind> FindNamed(const Named<Kind> (&table)[N], std::string_view word) {
    for (const Named<Kind>& named : table) {
        if (SameIgnoringCase(word, named.name)) {
            return named.kind;
        }
    }
    return std::nullopt;
}

// Long enough for any key name or command a person writes, short enough for one line when
// the item is a runaway (a brace never closed, a binary file given as the script).
constexpr std::size_t QuotedItemChars = 40;

[[noreturn]] void Fail(std::string_view what, std::string_view item) {
    const bool cut = item.size() > QuotedItemChars;
    throw std::invalid_argument("script: " + std::string(what) + ": \"{" +
                                std::string(item.substr(0, QuotedItemChars)) +
                                (cut ? "...\"" : "}\""));
}

int ParseWait(std::string_view item, std::string_view number) {
    int n = 0;
    const char* end = number.data() + number.size();
    const auto [ptr, error] = std::from_chars(number.data(), end, n);
    if (number.empty() || error != std::errc{} || ptr != end || n < 0) {
        Fail("wait needs a count of key tests", item);
    }
    return n;
}

class Parser {
  public:
    std::vector<ScriptStep> Steps(std::string_view script) {
        for (std::size_t i = 0; i < script.size(); ++i) {
            const char c = script[i];
            if (c == '\n' || c == '\r') {
                continue; // line ends only lay the script out; Enter is {Enter}
            }
            if (c != '{') {
                Key(static_cast<std::uint8_t>(c), false);
            } else if (i + 1 < script.size() && script[i + 1] == '{') {
                Key('{', false);
                ++i;
            } else {
                const std::size_t close = script.find('}', i);
                if (close == std::string_view::npos) {
                    Fail("no closing brace", script.substr(i + 1));
                }
                Item(script.substr(i + 1, close - i - 1));
                i = close;
            }
        }
        steps_.push_back(std::move(next_)); // the end of the script
        return std::move(steps_);
    }

  private:
    void Key(std::uint8_t code, bool extended) {
        if (extended) {
            next_.codes[0] = 0;
            next_.codes[1] = code;
            next_.code_count = 2;
        } else {
            next_.codes[0] = code;
            next_.code_count = 1;
        }
        EndStep();
    }

    void EndStep() {
        steps_.push_back(std::move(next_));
        next_ = ScriptStep{};
        explicit_wait_ = false;
    }

    // What is handed in is typed as a key is, at the moment the next key would be.
    void Handed(std::string_view word, std::string_view item, std::string_view rest) {
        if (SameIgnoringCase(word, "paste")) {
            if (rest.empty()) {
                Fail("a text is needed", item);
            }
            next_.handed = ScriptHandedKind::Paste;
            // Line ends only lay the script out, here too; "|" stands for one.
            for (char c : rest) {
                if (c != '\n' && c != '\r') {
                    next_.handed_argument += c == '|' ? '\n' : c;
                }
            }
        } else {
            next_.handed =
                SameIgnoringCase(word, "drop") ? ScriptHandedKind::Drop : ScriptHandedKind::Copy;
            next_.handed_argument = AbsoluteFile(item, rest);
        }
        EndStep();
    }

    void Item(std::string_view item) {
        const std::size_t blank = item.find(' ');
        const std::string_view word = item.substr(0, blank);
        const std::string_view rest =
            blank == std::string_view::npos ? std::string_view{} : item.substr(blank + 1);
        if (SameIgnoringCase(word, "wait")) {
            // Several waits before one key add up; the first replaces the default.
            const long long sum = (explicit_wait_ ? next_.wait : 0) + ParseWait(item, rest);
            next_.wait = static_cast<int>(std::min<long long>(sum, INT_MAX));
            explicit_wait_ = true;
        } else if (SameIgnoringCase(word, "record")) {
            // It starts at the step's first wait, before the step's own commands.
            if (recording_ || StopsRecording(next_)) {
                Fail("a recording goes on or stops here", item);
            }
            next_.record = AbsoluteFile(item, rest);
            recording_ = true;
        } else if (SameIgnoringCase(item, "stop")) {
            if (!recording_) {
                Fail("no recording to stop", item);
            }
            next_.commands.push_back({ScriptCommandKind::StopRecording, {}});
            recording_ = false;
        } else if (const auto kind = FindNamed(FileCommands, word)) {
            next_.commands.push_back({*kind, AbsoluteFile(item, rest)});
        } else if (SameIgnoringCase(word, "drop") || SameIgnoringCase(word, "paste") ||
                   SameIgnoringCase(word, "copy")) {
            Handed(word, item, rest);
        } else if (const auto request = FindNamed(FieldRequests, item)) {
            next_.handed = ScriptHandedKind::Field;
            next_.field_request = *request;
            EndStep();
        } else if (SameIgnoringCase(word, "check")) {
            next_.commands.push_back({ScriptCommandKind::Check, std::string(rest)});
        } else {
            const std::optional<NamedKey> key = FindNamedKey(item);
            if (!key) {
                Fail("unknown key or command", item);
            }
            Key(key->code, key->extended);
        }
    }

    static bool StopsRecording(const ScriptStep& step) {
        return std::any_of(step.commands.begin(), step.commands.end(), [](const ScriptCommand& c) {
            return c.kind == ScriptCommandKind::StopRecording;
        });
    }

    // Absolute now: the program may run in another directory.
    static std::string AbsoluteFile(std::string_view item, std::string_view name) {
        if (name.empty()) {
            Fail("a file name is needed", item);
        }
        return std::filesystem::absolute(std::string(name)).string();
    }

    std::vector<ScriptStep> steps_;
    ScriptStep next_;
    bool explicit_wait_ = false;
    bool recording_ = false; // a {record} is not yet followed by its {stop}
};

} // namespace

std::vector<ScriptStep> ParseScript(std::string_view script) {
    return Parser{}.Steps(script);
}
