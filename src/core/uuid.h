#pragma once
// Random (version 4) UUIDs for reads and series.
#include <string>

namespace core {

// "3f1c2a9e-…", 36 characters, lower case.
std::string newUuid();

}  // namespace core
