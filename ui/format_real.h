#pragma once
// The number formatting of the speed-test results.

#include <string>

// `value` in fixed-point notation with `decimals` digits after the point (none and no point
// for 0), rounded to the last digit shown, halves away from zero, and padded on the left to
// `width`; never longer than 80 characters: a figure that would be is written in scientific
// notation instead.
std::string FormatReal(double value, int width, int decimals);
