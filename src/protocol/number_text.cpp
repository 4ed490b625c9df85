#include "protocol/number_text.h"

#include <charconv>
#include <cmath>

namespace protocol {

namespace {
// The reader's values are thousandths: a value that is the float nearest to
// k / 1000, for k of at most five digits, lies within 2^-24 of it (relative)
// while the next six-digit text is at least 10^-6 away, so its "%g" text is
// k / 1000 written out without trailing zeros, in fixed notation (0.001 up to
// 99.999). Writing that directly spares the general conversion, which costs
// most of the time of decoding a read-out.
char* thousandthsText(float value, char* out) {
    const double scaled = static_cast<double>(value) * 1000.0;
    if (!(scaled > -99999.5 && scaled < 99999.5)) return nullptr;
    const long k = std::lround(scaled);
    if (static_cast<float>(k) / 1000.0f != value) return nullptr;
    if (std::signbit(value)) *out++ = '-';
    const unsigned long magnitude = static_cast<unsigned long>(k < 0 ? -k : k);
    out = std::to_chars(out, out + 8, magnitude / 1000).ptr;
    const unsigned fraction = static_cast<unsigned>(magnitude % 1000);
    if (fraction == 0) return out;
    *out++ = '.';
    const char digits[3] = {static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                            static_cast<char>('0' + fraction % 10)};
    const int kept = fraction % 100 == 0 ? 1 : fraction % 10 == 0 ? 2 : 3;
    for (int i = 0; i < kept; ++i) *out++ = digits[i];
    return out;
}
}  // namespace

std::string numberText(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buf[32];
    char* end = thousandthsText(value, buf);
    // Otherwise to_chars in general format with a precision: "%g",
    // independent of the user's locale.
    if (!end) end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6).ptr;
    std::string text(buf, end);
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
// Appends "0" up to the width, in place (the texts are short: no allocation).
void pad(std::string& text, size_t width) {
    if (text.size() < width) text.resize(width, '0');
}
}  // namespace

bool singleCellText(std::string_view field, std::string& out, int& count) {
    int n = 0;
    if (!field.empty() && field[0] == '-') {
        // The character after the sign is not read.
        if (field.size() < 5 || !readDigits(field.substr(2, 3), n)) return false;
        out = numberText(static_cast<float>(n) / -1000.0f);
        pad(out, 6);
        count = -n;
        return true;
    }
    if (field.size() < 4 || !readDigits(field.substr(0, 4), n)) return false;
    out = numberText(static_cast<float>(n) / 1000.0f);
    pad(out, 5);
    out.insert(out.begin(), ' ');
    count = n;
    return true;
}

std::string dualCellText(int measured, int reference) {
    // The difference of the integers is exact; dividing it once gives the
    // nearest value, where subtracting two quotients would not (2001 − 2000
    // would show as 0.000).
    const float v = static_cast<float>(measured - reference) / 1000.0f;
    std::string t = numberText(v);
    // Filled with "0" or cut to the width: six characters below zero, else
    // a blank and five.
    if (v < 0) {
        t.resize(6, '0');
        return t;
    }
    t.resize(5, '0');
    t.insert(t.begin(), ' ');
    return t;
}

}  // namespace protocol
