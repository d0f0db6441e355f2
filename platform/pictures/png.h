#pragma once
// Writes a rendered picture as a PNG file.

#include <string>

#include "platform/pc/render.h"

// A picture file gets its name only once it is whole (platform/whole_file/whole_file.h) and
// replaces a file of that name; std::runtime_error ("cannot write PATH: REASON") when it cannot be
// written.

// The picture as rendered: 320 x 200 or 640 x 200, 8-bit RGB.
void WritePicturePng(const Picture& picture, const std::string& path);

// The 4:3 picture (platform/pictures/picture.h), 1280 x 960, in the colours that were on the
// screen as its palette.
void WritePicture43Png(const Picture& picture, const std::string& path);

// The bytes of that file, for one named otherwise; they last until the next picture is made.
const std::string& Picture43Png(const Picture& picture);
