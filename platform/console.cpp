/*
 * Turns a 1-based column and row into 0-based BIOS ones.
 */
#include "platform/console.h"

#include "platform/bios.h"

void SetTextCursor(int column, int row) {
    SetBiosCursor(static_cast<std::uint8_t>(column - 1), static_cast<std::uint8_t>(row - 1));
}
