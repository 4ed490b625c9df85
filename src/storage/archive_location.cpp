/*
 * Builds the local archive's path from the two values, where one that is null, empty or relative
 * counts as unset.
 */
#include "storage/archive_location.h"

namespace storage {

std::string archivePath(const char* xdgDataHome, const char* home) {
    std::string base;
    if (xdgDataHome && xdgDataHome[0] == '/')
        base = xdgDataHome;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.local/share";
    else
        return "";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // The root "/" keeps its slash.
    return base + "/PlateReader/archive.sqlite";
}

}  // namespace storage
