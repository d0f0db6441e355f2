#include "platform/desktop/desktop.h"

#include <array>
#include <utility>

#include "platform/pc/console.h"
#include "platform/pc/files.h"
#include "platform/pc/frontend.h"

namespace {

std::array<HandedPattern, HandedPatternSlots> waiting;
int waiting_head = 0;
int waiting_count = 0;
HandedPattern start_pattern;
bool has_start_pattern = false;
bool copy_requested = false;

} // namespace

HandedPattern PatternFromFile(const std::string& path) {
    HandedPattern pattern;
    pattern.path = path;
    pattern.reason = ReadTextFile(path, pattern.text);
    return pattern;
}

HandedPattern PatternFromBytes(const std::string& path, std::string_view bytes) {
    HandedPattern pattern;
    pattern.path = path;
    if (bytes.size() > MaxTextFileBytes) {
        pattern.reason = FileTooLargeReason;
    } else {
        pattern.text = bytes;
    }
    return pattern;
}

HandedPattern PatternFromText(std::string_view text) {
    HandedPattern pattern;
    pattern.text = text.substr(0, MaxTextFileBytes + 1);
    return pattern;
}

void ResetDesktop() {
    waiting.fill(HandedPattern{});
    waiting_head = 0;
    waiting_count = 0;
    start_pattern = HandedPattern{};
    has_start_pattern = false;
    copy_requested = false;
}

void SetStartPattern(HandedPattern pattern) {
    start_pattern = std::move(pattern);
    has_start_pattern = true;
}

bool TakeStartPattern(HandedPattern& pattern) {
    if (!has_start_pattern) {
        return false;
    }
    pattern = std::move(start_pattern);
    has_start_pattern = false;
    return true;
}

void HandPattern(HandedPattern pattern) {
    if (waiting_count == HandedPatternSlots) {
        return;
    }
    waiting[static_cast<std::size_t>((waiting_head + waiting_count) % HandedPatternSlots)] =
        std::move(pattern);
    ++waiting_count;
}

bool PatternWaiting() {
    return waiting_count != 0;
}

HandedPattern TakeHandedPattern() {
    HandedPattern pattern = std::move(waiting[static_cast<std::size_t>(waiting_head)]);
    waiting_head = (waiting_head + 1) % HandedPatternSlots;
    --waiting_count;
    return pattern;
}

void RequestFieldCopy() {
    copy_requested = true;
}

bool CopyRequested() {
    return copy_requested;
}

bool TakeCopyRequest() {
    return std::exchange(copy_requested, false);
}

void PutOnClipboard(std::string_view text) {
    CurrentFrontEnd().ClipboardText(text.data(), static_cast<int>(text.size()));
}

WaitingInput WaitForInput() {
    for (;;) {
        if (KeyWaiting()) {
            return WaitingInput::Key;
        }
        if (copy_requested) {
            return WaitingInput::CopyRequest;
        }
        if (waiting_count != 0) {
            return WaitingInput::Pattern;
        }
        CurrentFrontEnd().WaitForKey();
    }
}
