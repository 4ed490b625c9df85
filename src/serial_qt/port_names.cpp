#include "serial_qt/port_names.h"

#include <filesystem>
#include <system_error>

namespace serial_qt {

namespace fs = std::filesystem;

std::string terminalNameFor(const std::string& path) {
    static const std::string dev = "/dev/";
    if (path.size() > dev.size() && path.compare(0, dev.size(), dev) == 0)
        return path.substr(dev.size());
    const std::string name = fs::path(path).filename().string();
    return name.empty() ? path : name;
}

namespace {
// The name of the link in `folder` that leads to `device`, or "".
std::string linkTo(const fs::path& device, const char* folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkEc;
        if (fs::canonical(it->path(), linkEc) == device && !linkEc) return it->path().filename().string();
    }
    return {};
}
}  // namespace

std::string stableNameFor(const std::string& path) {
    std::error_code ec;
    const fs::path device = fs::canonical(path, ec);
    if (ec) return {};
    // An adapter without a serial number has no by-id link; its place on
    // the USB bus stays as long as it is plugged into the same socket.
    const std::string byId = linkTo(device, "/dev/serial/by-id");
    return byId.empty() ? linkTo(device, "/dev/serial/by-path") : byId;
}

}  // namespace serial_qt
