#pragma once
#include <string>

namespace storage {

// $XDG_DATA_HOME/PlateReader/archive.sqlite, or ~/.local/share/… when
// XDG_DATA_HOME is unset or not an absolute path; "" without either.
std::string archivePath(const char* xdgDataHome, const char* home);

}  // namespace storage
