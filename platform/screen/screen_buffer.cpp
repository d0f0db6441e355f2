/*
 * Holds the storage behind the display memory accessors, aligned to 64 bytes.
 */
#include "platform/screen/screen_buffer.h"

alignas(64) std::uint8_t ScreenBuffer[ScreenBufferBytes];
