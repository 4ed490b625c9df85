#pragma once
#include <string>
#include <string_view>

namespace core {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool isValidUtf8(std::string_view bytes);

// Where text cut at `at` may start: `at`, or just past the character it
// falls inside (at most text.size()). Bounded buffers drop their oldest
// bytes up to here, so that what stays never begins inside a character.
std::size_t characterStart(std::string_view text, std::size_t at);

// Appends the code point `cp` in UTF-8.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace core
