#pragma once
#include <string>
#include <string_view>

namespace core {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool isValidUtf8(std::string_view bytes);

// Appends the code point `cp` in UTF-8.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace core
