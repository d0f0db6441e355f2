#pragma once
// The field's history, for undo, redo and reset. A change is whatever made the field that a menu
// waits over stand elsewhere than where it stood when one waited before: one edit, one placed
// pattern, one single step, a whole run from the main menu closing until it opens again. Where
// the field stands is its cells and its generation: a run is a change even when its cells come
// back. The history keeps the cells only (colours, the speed setting, the cursor and files stay
// as they are), one bit a cell, and for each field the one its generations started from.

// The last this many changes can be undone.
constexpr int UndoableChanges = 1000;

// Forgets every field: the next one taken is the first, generation 0 (start-up).
void ForgetFieldHistory();

// Takes the field that SavedScreen holds, where the main or the Edit menu waits for a key and
// where the Color menu or the speed test has made a field of its own: a change of generations
// when the field ran or stepped since the last field taken, whatever its cells came to; else one
// made by hand when its cells differ, from which the generations count anew and to which a
// reset of it and of the generations after it goes back. Tells the front end where the field
// stands.
void TakeFieldAsItStands();

// Acts on the oldest field request, right after TakeFieldAsItStands: true when it put another
// field into SavedScreen, which the caller then restores to the screen and WorkGrid; false when
// there was nothing to undo, redo or reset (the front end is told).
bool ActOnFieldRequest();
