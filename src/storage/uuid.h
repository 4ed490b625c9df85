#pragma once
#include <string>

namespace storage {

// A random (version 4) UUID in its 36-character lower-case form.
std::string newUuid();

bool isUuid(const std::string& text);

}  // namespace storage
