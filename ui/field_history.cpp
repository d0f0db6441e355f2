// The field's history: a ring of fields, the oldest dropped to make room, each naming the field
// that a reset from it goes back to.

#include "ui/field_history.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/grid.h"
#include "platform/desktop/desktop.h"

namespace {

// One bit a cell, a row after another, the leftmost cell of a byte in its bit 7: two field
// words to a byte.
constexpr int FieldBytes = GridColumns * GridRows / 8;
using PackedCells = std::array<std::uint8_t, FieldBytes>;

// Where the field stands: its cells and its generation, both, so that a run is a change even
// when its cells come back. `origin` is the serial of the point its generations started from,
// the field after the last change made by hand, to which a reset goes back.
struct Standing {
    PackedCells cells;
    std::int64_t generation;
    std::int64_t origin;
};

// The field before each of the last UndoableChanges changes, and the field now. 2 MB: static.
constexpr int Slots = UndoableChanges + 1;
Standing ring[Slots];
int oldest = 0;             // the slot of the oldest field kept
int kept = 0;               // fields kept, from the oldest on
int current = -1;           // the field now, counted from the oldest; those after it can be redone
std::int64_t oldest_serial; // the serial of the oldest field kept: one more for each field kept
Standing forgotten_origin;  // the origin of the oldest field kept, once the ring has dropped it

Standing& At(int index) {
    return ring[(oldest + index) % Slots];
}

// The live bits of a field word, column 4k in bit 3 down to column 4k + 3 in bit 0.
unsigned LiveBitsOf(std::uint16_t word) {
    unsigned live_bits = 0;
    for (int i = 0; i < 4; ++i) {
        if (IsLiveNibble(unsigned{word} >> NibbleShift[i])) {
            live_bits |= 8u >> i;
        }
    }
    return live_bits;
}

std::uint16_t WordOf(unsigned live_bits) {
    unsigned word = 0;
    for (int i = 0; i < 4; ++i) {
        if ((live_bits & (8u >> i)) != 0) {
            word |= LiveBit << NibbleShift[i];
        }
    }
    return static_cast<std::uint16_t>(word);
}

// Marks and text pixels are no cells: only the live bits are kept.
void Pack(const std::uint16_t (&words)[GridWords], PackedCells& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i] =
            static_cast<std::uint8_t>(LiveBitsOf(words[2 * i]) << 4 | LiveBitsOf(words[2 * i + 1]));
    }
}

void Unpack(const PackedCells& cells, std::uint16_t (&words)[GridWords]) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        words[2 * i] = WordOf(cells[i] >> 4u);
        words[2 * i + 1] = WordOf(cells[i] & 0xFu);
    }
}

int CountCells(const PackedCells& cells) {
    int count = 0;
    for (const std::uint8_t byte : cells) {
        count += std::popcount(byte);
    }
    return count;
}

// Drops the oldest field to make room; the fields whose generations started from it still
// reset to it. Origins never decrease along the ring, so the oldest field's is the only one
// that can lie before it.
void DropOldest() {
    if (At(1).origin == oldest_serial) {
        forgotten_origin = At(0);
    }
    oldest = (oldest + 1) % Slots;
    ++oldest_serial;
}

// A new field after the current one: what could have been redone goes.
void Push(const Standing& standing) {
    kept = current + 1;
    if (kept == Slots) {
        DropOldest();
        --kept;
    }
    At(kept) = standing;
    current = kept;
    ++kept;
}

const Standing& OriginOf(const Standing& standing) {
    const std::int64_t index = standing.origin - oldest_serial;
    return index < 0 ? forgotten_origin : At(static_cast<int>(index));
}

void BringBack(int index) {
    current = index;
    Unpack(At(current).cells, SavedScreen);
    FieldGeneration = At(current).generation;
}

// A change of its own, back to where the generations of the field now started from.
bool Reset() {
    const Standing& now = At(current);
    // A copy: making room for the reset may drop the origin from the ring.
    Standing back = OriginOf(now);
    if (back.cells == now.cells && back.generation == now.generation) {
        ShowFieldNotice("nothing to reset");
        return false;
    }
    back.origin = now.origin;
    Push(back);
    BringBack(current);
    return true;
}

} // namespace

void ForgetFieldHistory() {
    oldest = 0;
    kept = 0;
    current = -1;
    oldest_serial = 0;
    FieldGeneration = 0;
}

void TakeFieldAsItStands() {
    Standing taken;
    Pack(SavedScreen, taken.cells);
    taken.generation = FieldGeneration;
    if (kept == 0 ||
        (taken.generation == At(current).generation && taken.cells != At(current).cells)) {
        // Made by hand: the generations count anew from here, and a reset comes back here.
        taken.generation = FieldGeneration = 0;
        taken.origin = oldest_serial + current + 1;
        Push(taken);
    } else if (taken.generation != At(current).generation) {
        taken.origin = At(current).origin; // run or stepped, whatever the cells came to
        Push(taken);
    }
    ShowFieldStatus(CountCells(taken.cells));
}

bool ActOnFieldRequest() {
    switch (TakeFieldRequest()) {
    case FieldRequest::Undo:
        if (current == 0) {
            ShowFieldNotice("nothing to undo");
            return false;
        }
        BringBack(current - 1);
        return true;
    case FieldRequest::Redo:
        if (current + 1 == kept) {
            ShowFieldNotice("nothing to redo");
            return false;
        }
        BringBack(current + 1);
        return true;
    case FieldRequest::Reset:
        return Reset();
    }
    return false;
}
