#pragma once
// The key script of the headless runner, parsed into the keys to type and what to do before
// each of them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/desktop.h"

enum class ScriptCommandKind { Shot, Shot43, Dump, Check, StopRecording };

struct ScriptCommand {
    ScriptCommandKind kind;
    std::string argument; // the file (made absolute) or the check's tag
};

// What a step hands the program in place of a key, as the desktop hands it to the window.
enum class ScriptHandedKind { None, Drop, Paste, Copy, Field };

// One key (or what is handed in its place) and what comes before it. The last step of every script
// has neither: it stands for the moment the script runs out.
struct ScriptStep {
    std::vector<ScriptCommand> commands; // carried out just before the key is typed
    std::string record;                  // a GIF to record into from the step's first wait on
    int wait = 1;       // the key is typed by a key test after more than this many found none
    int code_count = 0; // 1 for a plain key, 2 for an extended one, 0 at the end
    std::uint8_t codes[2] = {0, 0}; // as posted: the code, or 0 and the scan code
    ScriptHandedKind handed = ScriptHandedKind::None;
    std::string handed_argument; // the file dropped (absolute), the text pasted, the copy's file
    FieldRequest field_request = FieldRequest::Undo; // of a Field step
};

// Throws std::invalid_argument, naming the fault, for a malformed script: among others a
// {record} while another goes on or in the step whose {stop} ends one, a {stop} with none.
std::vector<ScriptStep> ParseScript(std::string_view script);
