#pragma once
// Floats written for the scenario runner's messages: the fewest digits that read back as the same
// float, fixed from 1e-4 up to 1e16 ("100000", "0.0001") and with an exponent outside ("1e+16",
// "1.5e-07"), "inf", "nan", "-0" as they are. One writer for the desktop and the browser builds,
// whose standard library cannot write floats with std::to_chars.

#include <string>

namespace iron {

// The shortest text that reads back as `value`, laid out as above.
std::string floatText(float value);

}  // namespace iron
