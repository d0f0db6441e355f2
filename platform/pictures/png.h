#pragma once
// Writes a rendered picture as a PNG file.

#include <string>

#include "platform/pc/render.h"

// The picture as rendered: 320 x 200 or 640 x 200, 8-bit RGB. Throws std::runtime_error when
// the file cannot be written.
void WritePicturePng(const Picture& picture, const std::string& path);

// The 4:3 picture (platform/pictures/picture.h), 1280 x 960, in the colours that were on the screen
// as its palette. Throws std::runtime_error when the file cannot be written.
void WritePicture43Png(const Picture& picture, const std::string& path);
