// FormatReal: figures in fixed-point notation, rounded as a person reads the decimal value.

#include "ui/format_real.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int MaxTextLength = 80;
// Room that scientific notation needs besides its decimals: sign, digit, point and "E+308".
constexpr int ScientificOverhead = 8;

// Keeps the first `keep` of the significant digits `digits`, rounding on the first digit
// dropped. `digits` is an exact decimal string, so a 5 there is at least a half: away from
// zero, up. A carry out of the first digit lengthens the result by one digit.
std::string RoundDigits(const std::string& digits, int keep) {
    if (keep < 0) {
        return "";
    }
    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    kept.resize(static_cast<std::size_t>(keep), '0');
    const bool round_up = static_cast<std::size_t>(keep) < digits.size() &&
                          digits[static_cast<std::size_t>(keep)] >= '5';
    if (!round_up) {
        return kept;
    }
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') {
        kept[i - 1] = '0';
        --i;
    }
    if (i == 0) {
        kept.insert(kept.begin(), '1');
    } else {
        ++kept[i - 1];
    }
    return kept;
}

// The decimal value a person reads for `magnitude` (>= 0, finite): the shortest digit string
// that converts back to the same double, and the power of ten of its first digit. Rounding
// that string, not the binary value, makes 1.0005 (stored as 1.000499999...) round to 1.001.
void ShortestDigits(double magnitude, std::string& digits, int& exponent) {
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    const std::string_view all(text, static_cast<std::size_t>(result.ptr - text));
    const std::size_t e = all.find('e');
    digits.clear();
    for (const char c : all.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    exponent = std::atoi(std::string(all.substr(e + 1)).c_str());
}

std::string Scientific(bool negative, const std::string& digits, int exponent, int decimals) {
    std::string mantissa = RoundDigits(digits, decimals + 1);
    if (mantissa.size() > static_cast<std::size_t>(decimals + 1)) {
        mantissa.pop_back();
        ++exponent;
    }
    std::string text = negative ? "-" : "";
    text += mantissa[0];
    if (decimals > 0) {
        text += '.';
        text.append(mantissa, 1);
    }
    text += exponent < 0 ? "E-" : "E+";
    text += std::to_string(std::abs(exponent));
    return text;
}

std::string Unpadded(double value, int decimals) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Inf" : "Inf";
    }
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);

    // The figure scaled by 10^decimals, as an integer written in decimal.
    std::string scaled = RoundDigits(digits, exponent + 1 + decimals);
    scaled.erase(0, scaled.find_first_not_of('0'));
    // A figure that rounds to zero reads as zero, without a sign.
    const bool negative = std::signbit(value) && !scaled.empty();
    if (scaled.size() < static_cast<std::size_t>(decimals + 1)) {
        scaled.insert(0, static_cast<std::size_t>(decimals + 1) - scaled.size(), '0');
    }

    const std::size_t length = (negative ? 1 : 0) + scaled.size() + (decimals > 0 ? 1 : 0);
    if (length > static_cast<std::size_t>(MaxTextLength)) {
        // Unlike the fixed-point figure, the mantissa never shows a non-zero value as zero.
        return Scientific(std::signbit(value) && value != 0, digits, exponent,
                          std::min(decimals, MaxTextLength - ScientificOverhead));
    }
    std::string text = negative ? "-" : "";
    const std::size_t point = scaled.size() - static_cast<std::size_t>(decimals);
    text.append(scaled, 0, point);
    if (decimals > 0) {
        text += '.';
        text.append(scaled, point);
    }
    return text;
}

} // namespace

std::string FormatReal(double value, int width, int decimals) {
    std::string text = Unpadded(value, std::clamp(decimals, 0, MaxTextLength));
    const int padded = std::min(width, MaxTextLength);
    if (static_cast<int>(text.size()) < padded) {
        text.insert(0, static_cast<std::size_t>(padded) - text.size(), ' ');
    }
    return text;
}
