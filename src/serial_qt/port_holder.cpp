/*
 * Names the other process that has a device open, by comparing the links in each process's fd
 * directory with the device's resolved path. The scan stops at the first match, then takes the
 * program name from the same process directory. describeHolder turns the result into text and
 * falls back to a general wording when no name could be read.
 */
#include "serial_qt/port_holder.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace serial_qt {

namespace fs = std::filesystem;

namespace {
bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The kernel keeps 15 characters of a program's name ("platereader-sil");
// the command line has it whole.
constexpr size_t kKernelNameLength = 15;

std::string commandName(const fs::path& processDir) {
    std::ifstream in(processDir / "comm");
    std::string name;
    std::getline(in, name);
    // A shorter name cannot have been cut. At 15 characters it may have been, so the command line
    // is consulted, but its name counts only if it begins with the kernel's: a script's first
    // argument may be its interpreter.
    if (name.size() < kKernelNameLength) return name;
    std::ifstream commandLine(processDir / "cmdline");
    std::string first;
    std::getline(commandLine, first, '\0');
    const std::string whole = fs::path(first).filename().string();
    return whole.rfind(name, 0) == 0 ? whole : name;
}
}  // namespace

std::optional<PortHolder> findPortHolder(const std::string& path, const std::string& procRoot) {
    std::error_code ec;
    const fs::path device = fs::canonical(path, ec);
    if (ec) return std::nullopt;
    const std::string self = std::to_string(::getpid());
    for (fs::directory_iterator it(procRoot, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (!allDigits(pid) || pid == self) continue;
        // Kept apart from ec: a process that has ended or may not be inspected ends only its own
        // inner loop, not the whole scan.
        std::error_code fdError;
        for (fs::directory_iterator fd(it->path() / "fd", fdError); !fdError && fd != end; fd.increment(fdError)) {
            std::error_code linkError;
            const fs::path target = fs::read_symlink(fd->path(), linkError);
            if (linkError || target != device) continue;
            return PortHolder{static_cast<pid_t>(std::stol(pid)), commandName(it->path())};
        }
    }
    return std::nullopt;
}

std::string describeHolder(const PortHolder& holder) {
    return (holder.program.empty() ? std::string("a program") : holder.program) + " (pid " +
           std::to_string(holder.pid) + ")";
}

}  // namespace serial_qt
