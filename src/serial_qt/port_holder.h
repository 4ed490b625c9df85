#pragma once
// Which program holds a serial device open: found through the open-file
// links under /proc, so a busy port can be named with its holder.
#include <optional>
#include <string>
#include <sys/types.h>

namespace serial_qt {

struct PortHolder {
    pid_t pid = 0;
    std::string program;   // the process's command name, e.g. "platereader"
};

// The first other process with `path` open, or nothing when none can be
// seen (another user's processes are not readable without privileges).
std::optional<PortHolder> findPortHolder(const std::string& path, const std::string& procRoot = "/proc");

// "platereader-cli (pid 4711)"
std::string describeHolder(const PortHolder& holder);

}  // namespace serial_qt
