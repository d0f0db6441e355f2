#pragma once
// Emscripten 3.1.6 ships libc++ 13, whose <charconv> lacks the floating-point to_chars that the
// speed test's figures use. The web build includes this header in every source: it supplies
// the one overload needed, scientific and shortest, for libc++ before 14 only.

#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace std {

// The fewest significant digits that read back as the same double: each precision is
// correctly rounded by printf, so the first one that reads back is the shortest.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    char text[32];
    int length = 0;
    for (int decimals = 0; decimals <= 16; ++decimals) {
        length = std::snprintf(text, sizeof text, "%.*e", decimals, value);
        if (format != chars_format::scientific || std::strtod(text, nullptr) == value) {
            break;
        }
    }
    if (length < 0 || length > last - first) {
        return {last, errc::value_too_large};
    }
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc{}};
}

} // namespace std

#endif
