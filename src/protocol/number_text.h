#pragma once
#include <string>
#include <string_view>

namespace protocol {

// A 32-bit value as the grid shows it: "%g" with six significant digits in
// the POSIX locale, with ".0" appended where the text has no ".", "e" or "n".
std::string numberText(float value);

// The six-character cell text of a single-filter field (from its sign
// character on; at least 5 characters for a negative field, 4 otherwise).
// False when the digits are not digits. `count` is the field's value as the
// text shows it in thousandths (the character after a "-" is not read).
bool singleCellText(std::string_view field, std::string& out, int& count);
inline bool singleCellText(std::string_view field, std::string& out) {
    int count = 0;
    return singleCellText(field, out, count);
}

// The cell text of a dual-filter value (m − f) / 1000.
std::string dualCellText(int measured, int reference);

// Reads a field of decimal digits; false for anything else.
bool readDigits(std::string_view field, int& value);

}  // namespace protocol
