// The field's history: a ring of fields, the oldest dropped to make room, and the field that a
// reset goes back to.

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

struct Standing {
    PackedCells cells;
    std::int64_t generation;
};

// The field before each of the last UndoableChanges changes, and the field now. 2 MB: static.
constexpr int Slots = UndoableChanges + 1;
Standing ring[Slots];
int oldest = 0;   // the slot of the oldest field kept
int kept = 0;     // fields kept, from the oldest on
int current = -1; // the field now, counted from the oldest; those after it can be redone

// The field as it stood after the last change made by hand: an edit, a placed pattern, the
// start-up field, an undo or a redo.
Standing reset_point;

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

// A new field after the current one: what could have been redone goes, and the oldest field
// makes room when the ring is full.
void Push(const Standing& standing) {
    kept = current + 1;
    if (kept == Slots) {
        oldest = (oldest + 1) % Slots;
        --kept;
    }
    At(kept) = standing;
    current = kept;
    ++kept;
}

void BringBack(int index) {
    current = index;
    reset_point = At(current);
    Unpack(reset_point.cells, SavedScreen);
    FieldGeneration = reset_point.generation;
}

// A reset onto the cells that stand already only takes the count back.
bool Reset() {
    Standing& now = At(current);
    if (reset_point.cells != now.cells) {
        Push(reset_point);
        Unpack(reset_point.cells, SavedScreen);
        FieldGeneration = reset_point.generation;
        return true;
    }
    if (FieldGeneration == reset_point.generation) {
        ShowFieldNotice("nothing to reset");
    } else {
        FieldGeneration = now.generation = reset_point.generation;
        ShowFieldStatus(CountCells(now.cells));
    }
    return false;
}

} // namespace

void ForgetFieldHistory() {
    oldest = 0;
    kept = 0;
    current = -1;
    FieldGeneration = 0;
}

void TakeFieldAsItStands() {
    Standing taken;
    Pack(SavedScreen, taken.cells);
    taken.generation = FieldGeneration;
    if (kept != 0 && taken.cells == At(current).cells) {
        At(current).generation = FieldGeneration; // the field stood still as it ran
    } else if (kept != 0 && FieldGeneration != At(current).generation) {
        Push(taken);
    } else {
        taken.generation = FieldGeneration = 0;
        Push(taken);
        reset_point = taken;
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
