#pragma once
// Writes a rendered picture as a PNG file.

#include <string>

#include "platform/render.h"

// Throws std::runtime_error when the file cannot be written.
void WritePicturePng(const Picture& picture, const std::string& path);
