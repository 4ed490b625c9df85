#include "protocol/number_text.h"

#include <charconv>
#include <cmath>

namespace protocol {

std::string numberText(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buf[32];
    // to_chars in general format with a precision is "%g", independent of
    // the user's locale.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    std::string text(buf, res.ptr);
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

bool readDigits(std::string_view field, int& value) {
    if (field.empty()) return false;
    int v = 0;
    for (char ch : field) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    value = v;
    return true;
}

namespace {
std::string padded(std::string text, size_t width) {
    while (text.size() < width) text += '0';
    return text;
}
}  // namespace

bool singleCellText(std::string_view field, std::string& out) {
    int n = 0;
    if (!field.empty() && field[0] == '-') {
        // The character after the sign is not read.
        if (field.size() < 5 || !readDigits(field.substr(2, 3), n)) return false;
        out = padded(numberText(static_cast<float>(n) / -1000.0f), 6);
        return true;
    }
    if (field.size() < 4 || !readDigits(field.substr(0, 4), n)) return false;
    out = " " + padded(numberText(static_cast<float>(n) / 1000.0f), 5);
    return true;
}

std::string dualCellText(int measured, int reference) {
    // The difference of the integers is exact; dividing it once gives the
    // nearest value, where subtracting two quotients would not (2001 − 2000
    // would show as 0.000).
    const float v = static_cast<float>(measured - reference) / 1000.0f;
    std::string t = numberText(v);
    if (v < 0) return padded(std::move(t), 6).substr(0, 6);
    return " " + padded(std::move(t), 5).substr(0, 5);
}

}  // namespace protocol
