#include "platform/desktop/desktop.h"

#include <array>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/pc/console.h"
#include "platform/pc/files.h"
#include "platform/pc/frontend.h"
#include "platform/screen/screen_buffer.h"

namespace {

std::array<HandedPattern, HandedPatternSlots> waiting;
int waiting_head = 0;
int waiting_count = 0;
HandedPattern start_pattern;
bool has_start_pattern = false;
bool copy_requested = false;
std::array<FieldRequest, FieldRequestSlots> field_requests;
int field_request_head = 0;
int field_request_count = 0;

// The live bit of both cells of a byte of the even bank: bit 3 of each nibble.
constexpr unsigned LiveBitsOfByte = 0x88u;

int LiveCellsOnScreen() {
    int cells = 0;
    for (std::size_t i = 0; i < BankBytes; ++i) {
        cells += std::popcount(ScreenBuffer[i] & LiveBitsOfByte);
    }
    return cells;
}

} // namespace

std::int64_t FieldGeneration = 0;
int FieldPeriod = 0;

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
    field_request_head = 0;
    field_request_count = 0;
    FieldGeneration = 0;
    FieldPeriod = 0;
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
        if (field_request_count != 0) {
            return WaitingInput::FieldRequest;
        }
        if (waiting_count != 0) {
            return WaitingInput::Pattern;
        }
        CurrentFrontEnd().WaitForKey();
    }
}

void RequestField(FieldRequest request) {
    if (field_request_count == FieldRequestSlots) {
        return;
    }
    field_requests[static_cast<std::size_t>((field_request_head + field_request_count) %
                                            FieldRequestSlots)] = request;
    ++field_request_count;
}

bool FieldRequestWaiting() {
    return field_request_count != 0;
}

FieldRequest TakeFieldRequest() {
    const FieldRequest request = field_requests[static_cast<std::size_t>(field_request_head)];
    field_request_head = (field_request_head + 1) % FieldRequestSlots;
    --field_request_count;
    return request;
}

void ShowFieldStatus(int cells) {
    CurrentFrontEnd().FieldStatus(FieldGeneration, cells);
}

void ShowFieldNotice(const char* text) {
    CurrentFrontEnd().FieldNotice(text);
}

bool FieldStatusLine::Set(std::int64_t generation, int cells, int period) {
    char text[sizeof text_];
    const int length = std::snprintf(text, sizeof text, "generation %" PRId64 ", %d cell%s",
                                     generation, cells, cells == 1 ? "" : "s");
    if (period != 0) {
        std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), ", period %d",
                      period);
    }
    generation_ = generation;
    if (std::strcmp(text, text_) == 0) {
        return false;
    }
    std::memcpy(text_, text, sizeof text_);
    return true;
}

bool FieldStatusLine::Follow(double now_s) {
    if (now_s - followed_s_ < FollowSeconds || !CatchUp()) {
        return false;
    }
    followed_s_ = now_s;
    return true;
}

bool FieldStatusLine::CatchUp() {
    if (FieldGeneration == generation_ || text_[0] == '\0') {
        return false;
    }
    return Set(FieldGeneration, LiveCellsOnScreen(), FieldPeriod);
}
