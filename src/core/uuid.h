#pragma once
// Random (version 4) UUIDs for reads and series.
#include <string>

namespace core {

// "3f1c2a9e-…", 36 characters, lower case.
std::string newUuid();

// Whether `text` has that form: 8-4-4-4-12 lower-case hexadecimal digits.
bool isUuid(const std::string& text);

}  // namespace core
