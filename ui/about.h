#pragma once
// The text of the two About pages. Each entry is one line; blanks fill it up to
// AboutLineLength when it is written.

#include <array>
#include <cstddef>
#include <string_view>

constexpr std::size_t AboutLineLength = 71;
constexpr std::size_t AboutPage1Lines = 23;
constexpr std::size_t AboutPage2Lines = 21;

extern const std::array<std::string_view, AboutPage1Lines> AboutPage1;
extern const std::array<std::string_view, AboutPage2Lines> AboutPage2;
