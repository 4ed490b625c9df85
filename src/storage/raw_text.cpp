/*
 * Writes raw bytes as readable text, one UTF-8 sequence or one escaped byte at a time. A byte that
 * starts no valid sequence is escaped alone, and reading resumes at the next byte.
 */
#include "storage/raw_text.h"

#include <cstdio>

#include "core/utf8.h"

namespace storage {

namespace {
// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
size_t sequenceAt(std::string_view bytes, size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || at + length > bytes.size()) return 0;
    // The lead byte only suggests a length; the check covers the bytes after it.
    return core::isValidUtf8(bytes.substr(at, length)) ? length : 0;
}
}  // namespace

std::string escapedRaw(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        const size_t length = sequenceAt(bytes, at);
        // Doubled so that a backslash in the reply cannot be mistaken for the start of an escape.
        if (c == '\\') {
            out += "\\\\";
        } else if (length > 1 || (length == 1 && (c >= 0x20 || c == '\t' || c == '\r' || c == '\n') && c != 0x7f)) {
            out.append(bytes.substr(at, length));
            at += length;
            continue;
        } else {
            // Four characters and the closing NUL.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
        ++at;
    }
    return out;
}

}  // namespace storage
