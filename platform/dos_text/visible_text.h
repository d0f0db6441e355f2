#pragma once
// Text from files and command lines made safe to show on a terminal or the screen, where a
// control character would act rather than show.

#include <string>
#include <string_view>

// The text with each character that would act on a terminal or the screen rather than show
// (codes below 20h, 7Fh, U+0080 to U+009F) and each byte that is no part of UTF-8 made "?".
std::string VisibleText(std::string_view text);
