/*
 * Keeps the video state and the model byte in memory; CurrentVideoState returns a reference, so
 * its holder sees later cursor moves too.
 */
#include "platform/bios.h"

#include "platform/screen_buffer.h"

Registers BiosRegisters;

namespace {
VideoState video{3, 0, 0, 0, 0};
std::uint8_t model_byte = 0xFC;
} // namespace

const VideoState& CurrentVideoState() { return video; }

void SetBiosCursor(std::uint8_t column, std::uint8_t row) {
    video.cursor_column = column;
    video.cursor_row = row;
}

std::uint8_t ReadModelByte() { return model_byte; }
void SetModelByte(std::uint8_t value) { model_byte = value; }
