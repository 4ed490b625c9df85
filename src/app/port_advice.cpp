/*
 * Builds the failure line from the port name and the system's text, or a stock phrase when that is
 * empty, then adds a hint for a denied or busy port.
 */
#include "app/port_advice.h"

#include <grp.h>
#include <sys/stat.h>

namespace app {

namespace {
std::string owningGroup(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    // The name is copied into the returned string, as getgrgid may reuse its storage.
    if (const group* g = ::getgrgid(st.st_gid)) return g->gr_name;
    return {};
}
}  // namespace

std::string describeOpenFailure(const std::string& portName, const serial::PortError& error) {
    std::string line = portName + ": " + (error.description.empty() ? "could not be opened" : error.description);
    if (error.kind == serial::PortError::Kind::PermissionDenied) {
        std::string group = owningGroup(error.path);
        // An unknown group or root is replaced, so nobody is told to join root.
        if (group.empty() || group == "root") group = "dialout";
        line += " (add your user to the group \"" + group + "\" that owns the device, then log in again)";
    } else if (error.kind == serial::PortError::Kind::Busy) {
        line += " (another program is using it)";
    }
    return line;
}

}  // namespace app
