#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ui/format_real.h"

namespace {

struct FormatCase {
    const char* name;
    double value;
    int width;
    int decimals;
    const char* expected;
};

// clang-format off
const FormatCase Cases[] = {
    // The results page of a run of 1000 ticks and of one of 971 ticks.
    {"cells per second, 1000 ticks",   16000000 / 54.93,      7, 0, " 291280"},
    {"elapsed, 1000 ticks",            54.93,                 6, 3, "54.930"},
    {"generations/s, 1000 ticks",      1000 / 54.93,          6, 3, "18.205"},
    {"one cell generation, 1000 ticks", 54.93 / 16,           5, 3, "3.433"},
    {"cells per second, 971 ticks",    16000000 / 53.33703,   7, 0, " 299979"},
    {"elapsed, 971 ticks",             53.33703,              6, 3, "53.337"},
    {"generations/s, 971 ticks",       1000 / 53.33703,       6, 3, "18.749"},
    {"one cell generation, 971 ticks", 53.33703 / 16,         5, 3, "3.334"},

    {"padded on the left",             7,                     6, 3, " 7.000"},
    {"zero with decimals",             0,                     6, 3, " 0.000"},
    {"no point without decimals",      123.456,               0, 0, "123"},
    {"a digit before the point",       0.25,                  0, 3, "0.250"},
    {"width 0",                        1.5,                   0, 1, "1.5"},
    {"negative width pads nothing",    1.5,                  -5, 1, "1.5"},
    {"negative decimals as 0",         2.5,                   0, -1, "3"},

    // Halves go away from zero, never to the even digit.
    {"half up to odd",                 2.5,                   0, 0, "3"},
    {"half up from zero",              0.5,                   0, 0, "1"},
    {"half of a negative",            -2.5,                   0, 0, "-3"},
    {"negative half from zero",       -0.5,                   0, 0, "-1"},
    {"half in the decimals",           0.0005,                0, 3, "0.001"},
    {"below half",                     0.00049,               0, 3, "0.000"},
    {"carry through nines, as read",   9.9995,                0, 3, "10.000"},
    {"carry adds a digit",             999.5,                 0, 0, "1000"},
    // Rounding works on the decimal value as it reads, not on the double stored for it.
    // 2.0005 is stored a hair above the half (2.00050000000000016...) and would round up
    // either way; 1.0005, 2.675 and 9.9995 are stored a hair below it (1.00049999999...),
    // and a user who reads a half expects it to go up all the same.
    {"2.0005, stored above the half",  2.0005,                0, 3, "2.001"},
    {"1.0005, stored below the half",  1.0005,                0, 3, "1.001"},
    {"-1.0005, stored below the half", -1.0005,               0, 3, "-1.001"},
    {"2.675, stored below the half",   2.675,                 0, 2, "2.68"},

    {"negative padded",               -3.25,                  7, 2, "  -3.25"},
    // A figure that shows as zero carries no sign: "-0.000" would read as a fault.
    {"negative rounding to zero",     -0.0004,                6, 3, " 0.000"},
    {"negative zero",                 -0.0,                   0, 0, "0"},

    // Wider than the field: printed in full, never cut.
    {"eight digits in a field of 7",   12345678,              7, 0, "12345678"},
    {"ten digits in a field of 7",     1234567890.4,          7, 0, "1234567890"},
    {"decimals beyond the width",      123.4567,              3, 3, "123.457"},
    {"large integer as it reads",      1e20,                  0, 0, "100000000000000000000"},
    {"eighty characters fit",          1e79,                  0, 0,
        "10000000000000000000000000000000000000000000000000000000000000000000000000000000"},
    // Past 80 characters the value goes into scientific notation rather than being cut.
    {"81 digits go scientific",        1e80,                  0, 0, "1E+80"},
    {"huge value",                     1e300,                 6, 3, "1.000E+300"},
    {"huge negative",                 -1.5e300,               0, 3, "-1.500E+300"},
    {"tiny value, many decimals",      1e-300,                0, 80,
        "1.000000000000000000000000000000000000000000000000000000000000000000000000E-300"},

    {"tiny negative, many decimals",  -1e-300,                0, 80,
        "-1.000000000000000000000000000000000000000000000000000000000000000000000000E-300"},

    {"not a number",                   std::nan(""),          5, 0, "  NaN"},
    {"infinity",                       HUGE_VAL,              5, 0, "  Inf"},
    {"negative infinity",             -HUGE_VAL,              0, 0, "-Inf"},
};
// clang-format on

TEST(FormatReal, Cases) {
    for (const FormatCase& c : Cases) {
        EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.expected) << c.name;
    }
}

TEST(FormatReal, WidthPastEightyPadsToEighty) {
    const std::string text = FormatReal(1, 200, 0);
    EXPECT_EQ(text, std::string(79, ' ') + "1");
}

TEST(FormatReal, NeverLongerThanEighty) {
    const double values[] = {DBL_MAX,
                             -DBL_MAX,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             -9.99999999e79,
                             1};
    for (const double value : values) {
        for (const int decimals : {0, 3, 40, 79, 80, 1000}) {
            for (const int width : {0, 7, 80, 1000}) {
                const std::string text = FormatReal(value, width, decimals);
                EXPECT_LE(text.size(), 80u) << value << " " << width << " " << decimals;
                EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << value;
            }
        }
    }
}

} // namespace
