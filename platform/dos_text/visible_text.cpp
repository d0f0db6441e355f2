#include "platform/dos_text/visible_text.h"

#include <algorithm>

namespace {

// The length of the UTF-8 sequence at the start of `text` that encodes a character that is no
// control character; 0 when there is none.
std::size_t PrintableSequence(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned lead = byte(0);
    if (lead >= 0x20 && lead < 0x7F) {
        return 1;
    }
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || text.size() < length) {
        return 0;
    }
    // The second byte's range rules out overlong forms, surrogates and code points past 10FFFFh.
    unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    // U+0080 to U+009F are control characters too, which some terminals obey.
    return lead == 0xC2 && byte(1) < 0xA0 ? 0 : length;
}

} // namespace

std::string VisibleText(std::string_view text) {
    std::string visible;
    while (!text.empty()) {
        std::size_t length = PrintableSequence(text);
        visible += length == 0 ? std::string_view("?") : text.substr(0, length);
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return visible;
}
