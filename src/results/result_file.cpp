/*
 * Turns the bytes of a result file into its cell and label texts, or into a reason for refusing
 * them. The size is checked first, then the whole content is decoded to UTF-16, and only a text
 * long enough for the last field is cut. After that the cuts need no bounds checks of their own.
 * What the cells say is not judged here, so a cell need not hold a number.
 */
#include "results/result_file.h"

#include "core/utf8.h"

namespace results {

namespace {

// Strict UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF) to
// UTF-16; nothing when the bytes are not well-formed.
std::optional<std::u16string> decodeUtf8(std::string_view bytes) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give two.
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        size_t len;
        char32_t cp;
        if ((lead & 0xE0) == 0xC0) { len = 2; cp = lead & 0x1F; }
        else if ((lead & 0xF0) == 0xE0) { len = 3; cp = lead & 0x0F; }
        else if ((lead & 0xF8) == 0xF0) { len = 4; cp = lead & 0x07; }
        else return std::nullopt;
        // A sequence cut off by the end of the file is refused before its missing bytes are read.
        if (i + len > n) return std::nullopt;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses overlong forms: C0 80 would decode to 0, which fits in one byte.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000))
            return std::nullopt;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here: the top bits 0x3D give D83D, the low ten bits 0x200 give
            // DE00. field() reverses this.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}


// The field at `pos` with `len` code units, back in UTF-8; a surrogate half
// without its partner inside the field becomes U+FFFD.
std::string field(const std::u16string& text, size_t pos, size_t len) {
    std::string out;
    const size_t end = pos + len;
    for (size_t i = pos; i < end; ++i) {
        const char16_t u = text[i];
        // The partner must lie before `end`, not just within the text, or the field would take in
        // a unit beyond its cut.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < end && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            core::appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            core::appendUtf8(out, 0xFFFD);
        } else {
            core::appendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace

ParsedResult parseResultFile(std::string_view bytes) {
    if (bytes.size() > kMaxResultFileBytes)
        return {std::nullopt, "The file is larger than 64 KiB; a result file is 729 bytes."};
    const std::optional<std::u16string> text = decodeUtf8(bytes);
    if (!text) return {std::nullopt, "The file is not UTF-8 text."};
    if (text->size() < kMinResultTextLength)
        return {std::nullopt, "The file holds " + std::to_string(text->size()) +
                                  " characters; a result file needs at least 728."};

    // Row 1, column 2 starts at 85 + 14 = 99. The last cell ends at 678 and the reference label at
    // 714 + 14 = 728, the length checked above.
    ResultTexts texts;
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c)
            texts.cells[static_cast<size_t>(r)][static_cast<size_t>(c)] =
                field(*text, cellPosition(r, c), kCellLength);
    texts.date = field(*text, kDatePosition, kDateLength);
    texts.measFilter = field(*text, kMeasFilterPosition, kMeasFilterLength);
    texts.refFilter = field(*text, kRefFilterPosition, kRefFilterLength);
    return {std::move(texts), {}};
}

}  // namespace results
