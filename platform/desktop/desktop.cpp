/*
 * Posts from the front end wait here in file-level queues, flags and a single tap slot until the
 * program takes them. WaitForInput and WaitForKeyOrTap only look at that state and sleep in the
 * front end's WaitForKey while it is empty, so a second wait without a take between gives the same
 * answer at once. Clipboard text, status and notices go the other way, straight to the current
 * front end. FieldStatusLine turns the generation, cell count and period into text and tells its
 * caller whether that text changed.
 */
#include "platform/desktop/desktop.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/pc/console.h"
#include "platform/pc/files.h"
#include "platform/pc/frontend.h"

namespace {

// What the desktop hands in, oldest first, in Slots fixed slots: one pushed while all are taken
// is dropped. Take only while one is Waiting.
template <typename Item, int Slots> class BoundedQueue {
  public:
    void Push(Item item) {
        if (count_ == Slots) {
            return;
        }
        // Slot(count_) is the first free slot: of 8 slots with head_ 6 and count_ 3, it is (6 + 3)
        // % 8 = 1.
        items_[Slot(count_)] = std::move(item);
        ++count_;
    }

    bool Waiting() const { return count_ != 0; }

    // On an empty queue count_ would drop to -1, and Waiting would then answer true.
    Item Take() {
        Item item = std::move(items_[Slot(0)]);
        head_ = (head_ + 1) % Slots;
        --count_;
        return item;
    }

    void Clear() {
        // Overwriting the items also lets go of the text they hold, which resetting the two
        // indices would not.
        items_.fill(Item{});
        head_ = 0;
        count_ = 0;
    }

  private:
    std::size_t Slot(int index) const { return static_cast<std::size_t>((head_ + index) % Slots); }

    std::array<Item, static_cast<std::size_t>(Slots)> items_{};
    int head_ = 0;
    int count_ = 0;
};

BoundedQueue<HandedPattern, HandedPatternSlots> waiting;
HandedPattern start_pattern;
bool has_start_pattern = false;
bool copy_requested = false;
BoundedQueue<FieldRequest, FieldRequestSlots> field_requests;
bool taking_taps = false;
bool tap_waiting = false;
// Means something only while tap_waiting is set; TakeTap clears the flag and leaves the old place
// here.
PictureTap waiting_tap;

// TakingTaps for as long as the program waits where it takes them, however the wait ends.
class TapsTaken {
  public:
    explicit TapsTaken(bool taken) { taking_taps = taken; }
    // Sets false rather than the earlier value, so these must not be nested. A tap already posted
    // stays waiting.
    ~TapsTaken() { taking_taps = false; }
    TapsTaken(const TapsTaken&) = delete;
    TapsTaken& operator=(const TapsTaken&) = delete;
};

// A count as a reader takes it in at a glance: "1,104", "16,000".
const char* GroupedDigits(std::int64_t n, char (&out)[32]) {
    char digits[24];
    const int count = std::snprintf(digits, sizeof digits, "%" PRId64, n);
    int o = 0;
    for (int i = 0; i < count; ++i) {
        out[o++] = digits[i];
        // Digits still to come: in "1104" three are left after the first 1, which gives "1,104".
        // The sign is passed over, so that -123456 does not become "-,123,456".
        const int left = count - 1 - i;
        if (left > 0 && left % 3 == 0 && digits[i] != '-') {
            out[o++] = ',';
        }
    }
    out[o] = '\0';
    return out;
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
    // Exactly MaxTextFileBytes still passes; one byte more leaves the text empty and gives only
    // the reason.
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

// Drops a start pattern too, so SetStartPattern has to come after this.
void ResetDesktop() {
    waiting.Clear();
    start_pattern = HandedPattern{};
    has_start_pattern = false;
    copy_requested = false;
    field_requests.Clear();
    taking_taps = false;
    tap_waiting = false;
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
    waiting.Push(std::move(pattern));
}

bool PatternWaiting() {
    return waiting.Waiting();
}

HandedPattern TakeHandedPattern() {
    return waiting.Take();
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

bool TakingTaps() {
    return taking_taps;
}

void PostTap(PictureTap tap) {
    if (taking_taps) {
        // A tap at (-5, 200) becomes (0, 199). A later tap overwrites one not yet taken.
        waiting_tap = {std::clamp(tap.x, 0, TapWidth - 1), std::clamp(tap.y, 0, TapHeight - 1)};
        tap_waiting = true;
    }
}

PictureTap TakeTap() {
    tap_waiting = false;
    return waiting_tap;
}

WaitingInput WaitForInput(bool take_taps) {
    const TapsTaken taps(take_taps);
    for (;;) {
        if (tap_waiting) {
            return WaitingInput::Tap;
        }
        if (KeyWaiting()) {
            return WaitingInput::Key;
        }
        if (copy_requested) {
            return WaitingInput::CopyRequest;
        }
        if (field_requests.Waiting()) {
            return WaitingInput::FieldRequest;
        }
        if (waiting.Waiting()) {
            return WaitingInput::Pattern;
        }
        // This may return for a post that is no key, so every source is tested again.
        CurrentFrontEnd().WaitForKey();
    }
}

bool WaitForKeyOrTap() {
    const TapsTaken taps(true);
    while (!tap_waiting && !KeyWaiting()) {
        CurrentFrontEnd().WaitForKey();
    }
    return tap_waiting;
}

void RequestField(FieldRequest request) {
    field_requests.Push(request);
}

bool FieldRequestWaiting() {
    return field_requests.Waiting();
}

FieldRequest TakeFieldRequest() {
    return field_requests.Take();
}

void ShowFieldStatus(int cells) {
    CurrentFrontEnd().FieldStatus(FieldGeneration, cells);
}

void ShowFieldNotice(const char* text) {
    CurrentFrontEnd().FieldNotice(text);
}

bool FieldStatusLine::Set(std::int64_t generation, int cells, int period) {
    char text[sizeof text_];
    // One buffer for each number: both results are read by the same snprintf call.
    char generation_digits[32];
    char cell_digits[32];
    const int length = std::snprintf(text, sizeof text, "generation %s, %s cell%s",
                                     GroupedDigits(generation, generation_digits),
                                     GroupedDigits(cells, cell_digits), cells == 1 ? "" : "s");
    // The text so far is at most 59 characters, so the size left cannot wrap below zero; a period
    // too long for the rest is cut.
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
    // The time is tested first because CatchUp counts the cells and changes the text. followed_s_
    // moves only when the text changed, so after a quiet spell the next change shows at once.
    if (now_s - followed_s_ < FollowSeconds || !CatchUp()) {
        return false;
    }
    followed_s_ = now_s;
    return true;
}

bool FieldStatusLine::CatchUp() {
    // Empty text means Set has not run yet, so there is no status to bring up to date.
    if (FieldGeneration == generation_ || text_[0] == '\0') {
        return false;
    }
    return Set(FieldGeneration, count_cells_(), FieldPeriod);
}
