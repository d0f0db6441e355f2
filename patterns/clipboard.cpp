// The field copied to the clipboard as RLE.

#include <cstddef>
#include <cstdint>

#include "engine/grid.h"
#include "patterns/formats/pattern.h"
#include "patterns/formats/rle_format.h"
#include "patterns/pattern_dialogs.h"
#include "platform/desktop/desktop.h"

void PutFieldOnClipboard() {
    // Rows 1 to 99, as the write dialog writes them: no edit, step or read reaches row 0.
    Pattern pattern;
    for (int y = 1; y < GridRows; ++y) {
        for (int x = 0; x < GridColumns; ++x) {
            const unsigned word = SavedScreen[static_cast<std::size_t>(WordsPerRow * y + x / 4)];
            if (IsLiveNibble((word >> NibbleShift[x % 4]) & NibbleBits)) {
                MarkLive(pattern, x, y - 1);
            }
        }
    }
    PutOnClipboard(FormatRle(pattern));
}
