#include "core/system_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/atomic_file.h"

namespace core {

namespace {

std::string systemReason(int error) { return std::strerror(error); }

// Why a file of this kind cannot be read as a result file; empty for a
// regular file.
std::string refusalFor(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return systemReason(EISDIR);
    return "Not a regular file";
}

}  // namespace

ui::FileRead SystemFiles::read(const std::string& path, std::size_t limit) {
    ui::FileRead result;
    // Looked at before it is opened: opening a pipe waits for a writer, and
    // opening a device can make it do something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        result.error = systemReason(errno);
        return result;
    }
    if (result.error = refusalFor(st); !result.error.empty()) return result;

    // Never waits, also if the path has become something else meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.error = systemReason(errno);
        return result;
    }
    if (::fstat(fd, &st) != 0) result.error = systemReason(errno);
    else result.error = refusalFor(st);
    std::string bytes;
    while (result.error.empty() && bytes.size() <= limit) {
        char chunk[16384];
        const size_t want = std::min(sizeof chunk, limit + 1 - bytes.size());
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result.error = systemReason(errno);
        if (n <= 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!result.error.empty()) return result;
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

ui::FileWrite SystemFiles::writeAtomically(const std::string& path, std::string_view bytes) {
    return core::writeAtomically(path, bytes);
}

}  // namespace core
