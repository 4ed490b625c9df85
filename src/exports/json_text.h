#pragma once
// Pieces of JSON text: strings escaped as RFC 8259 asks (UTF-8 passes
// through), numbers with "." whatever the locale.
#include <string>
#include <string_view>

namespace exports {

// "\"A1\"", with quotes, backslashes and control characters escaped.
std::string jsonString(std::string_view text);

// The number in its shortest form that reads back the same, or "null"
// when it is not finite (JSON has no NaN).
std::string jsonNumber(double value);

}  // namespace exports
