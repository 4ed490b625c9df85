/*
 * Turns text and numbers into JSON tokens that callers join into documents.
 */
#include "exports/json_text.h"

#include <cmath>
#include <cstdio>

#include "exports/read_fields.h"

namespace exports {

std::string jsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

std::string jsonNumber(double value) { return std::isfinite(value) ? numberText(value) : std::string("null"); }

}  // namespace exports
