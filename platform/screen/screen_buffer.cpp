/*
 * Holds the one display memory behind the accessors, zeroed at program start.
 */
#include "platform/screen/screen_buffer.h"

std::uint8_t ScreenBuffer[ScreenBufferBytes];
