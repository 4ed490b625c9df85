#pragma once
// A read-out's raw reply as the archive keeps it: the bytes exactly as they
// came (a NUL, a byte that is no UTF-8), and beside them a text that every
// database takes and a person can read, with such bytes written as "\xNN".
#include <string>
#include <string_view>

namespace storage {

// Valid UTF-8 is kept; NUL, other control characters but tab, CR and LF,
// and bytes that are no UTF-8 become "\xNN"; a backslash becomes "\\".
std::string escapedRaw(std::string_view bytes);

}  // namespace storage
