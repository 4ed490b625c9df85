/*
 * Turns a device path into names for a serial port: a short one cut from the path itself, and one
 * looked up among the links in /dev/serial/by-id, empty when none is found.
 */
#include "qt/port_names.h"

#include <filesystem>
#include <system_error>

namespace serial_qt {

namespace fs = std::filesystem;

std::string terminalNameFor(const std::string& path) {
    static const std::string dev = "/dev/";
    if (path.size() > dev.size() && path.compare(0, dev.size(), dev) == 0)
        return path.substr(dev.size());
    // "/dev/pts/3" has already given "pts/3"; here "/tmp/tty1" gives "tty1", and "/dev/", which
    // has no file name, comes back whole.
    const std::string name = fs::path(path).filename().string();
    return name.empty() ? path : name;
}

std::string stableNameFor(const std::string& path) {
    std::error_code ec;
    const fs::path device = fs::canonical(path, ec);
    if (ec) return {};
    for (fs::directory_iterator it("/dev/serial/by-id", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkEc;
        // Both sides are fully resolved, so it does not matter which link the caller's path came
        // through; a dangling link is passed over.
        if (fs::canonical(it->path(), linkEc) == device && !linkEc)
            return it->path().filename().string();
    }
    return {};
}

}  // namespace serial_qt
