/*
 * Replaces a file's content in one step: a temporary file in the target's own folder is filled,
 * synced and renamed over the target. writeFileAtomically does all of it in one call.
 * Alternatively, makeTemporaryBeside hands out a closed file for a caller to fill by name and then
 * pass to commitTemporary or discardTemporary. Both ways resolve the target first and give the new
 * file the permission bits of the one it replaces.
 */
#include "series/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace series {

namespace {

std::string reason(int error) { return std::strerror(error); }

// write may take fewer bytes than offered, so data and size move on by n: with 6 of 10 bytes
// taken, the next call offers the last 4. A size of 0 succeeds without a call.
bool writeAll(int fd, const char* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string randomSuffix() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // sizeof counts the closing zero, 37 here, and both bounds are inclusive, so the index runs
    // from 0 to 35 and misses the zero.
    std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
    std::string out;
    for (int i = 0; i < 10; ++i) out += kChars[pick(device)];
    return out;
}

// Opens a new temporary file beside `target`; -1 and `error` on failure.
int openTemporary(const std::string& target, std::string& temporary, int& error) {
    namespace fs = std::filesystem;
    const fs::path t(target);
    // A bare name such as "out.csv" has no parent path. The folder must be the target's own, as
    // rename cannot cross file systems.
    const fs::path folder = t.has_parent_path() ? t.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = (folder / ("." + t.filename().string() + "." + randomSuffix() + ".tmp")).string();
        // O_EXCL makes a taken name fail with EEXIST, so an existing file is not opened and the
        // loop draws another suffix. The umask still narrows 0666.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error = errno;
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

// Resolves a link at `path`; refuses a target that is not a regular file.
bool resolveTarget(const std::string& path, std::string& target, mode_t& mode, bool& exists, std::string& error) {
    if (path.empty()) {
        error = reason(ENOENT);
        return false;
    }
    target = path;
    exists = false;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            error = "Not a regular file";
            return false;
        }
        exists = true;
        mode = info.st_mode & 07777;
        std::error_code ec;
        const auto canonical = std::filesystem::canonical(path, ec);
        // Renaming onto the resolved name replaces the file behind a link and leaves the link in
        // place.
        if (!ec) target = canonical.string();
    } else if (errno != ENOENT) {
        error = reason(errno);
        return false;
    } else {
        // stat gives ENOENT both for a free name and for a dangling link; lstat looks at the link
        // itself and tells them apart.
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0) {   // a link to nothing
            error = "Not a regular file";
            return false;
        }
    }
    return true;
}

}  // namespace

TemporaryFile makeTemporaryBeside(const std::string& path) {
    TemporaryFile file;
    mode_t mode = 0;
    bool exists = false;
    if (!resolveTarget(path, file.target, mode, exists, file.error)) return file;
    int error = 0;
    const int fd = openTemporary(file.target, file.path, error);
    if (fd < 0) {
        file.error = reason(error);
        // openTemporary leaves the last name it tried here; cleared, the path tells
        // discardTemporary there is nothing to remove.
        file.path.clear();
        return file;
    }
    // Unlike the mode given to open, fchmod is not narrowed by the umask.
    if (exists) ::fchmod(fd, mode);
    ::close(fd);
    return file;
}

WriteResult commitTemporary(const TemporaryFile& file) {
    WriteResult result;
    const int fd = ::open(file.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 || ::fsync(fd) != 0) {
        // errno is read before close and unlink, which may overwrite it.
        result.error = reason(errno);
        if (fd >= 0) ::close(fd);
        ::unlink(file.path.c_str());
        return result;
    }
    if (::close(fd) != 0 || ::rename(file.path.c_str(), file.target.c_str()) != 0) {
        result.error = reason(errno);
        ::unlink(file.path.c_str());
        return result;
    }
    result.ok = true;
    return result;
}

void discardTemporary(const TemporaryFile& file) {
    if (!file.path.empty()) ::unlink(file.path.c_str());
}

WriteResult writeFileAtomically(const std::string& path, const std::function<void(const Sink&)>& produce) {
    WriteResult result;
    std::string target;
    mode_t mode = 0;
    bool exists = false;
    if (!resolveTarget(path, target, mode, exists, result.error)) return result;

    std::string temporary;
    int error = 0;
    const int fd = openTemporary(target, temporary, error);
    if (fd < 0) {
        result.error = reason(error);
        return result;
    }
    if (exists) ::fchmod(fd, mode);

    // Rows are gathered into blocks; the first failure stops the writing.
    std::string buffer;
    buffer.reserve(1 << 16);
    bool failed = false;
    const auto flush = [&] {
        if (!failed && !writeAll(fd, buffer.data(), buffer.size(), error)) failed = true;
        buffer.clear();
    };
    produce([&](std::string_view bytes) {
        // After a failure `produce` still runs to its end, but its bytes are dropped.
        if (failed) return;
        buffer.append(bytes);
        if (buffer.size() >= (1 << 16)) flush();
    });
    flush();
    if (!failed && ::fsync(fd) != 0) {
        failed = true;
        error = errno;
    }
    // The close comes first in the condition so that it happens after a failure too; an earlier
    // error is kept over its own.
    if (::close(fd) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    if (!failed && ::rename(temporary.c_str(), target.c_str()) != 0) {
        failed = true;
        error = errno;
    }
    if (failed) {
        ::unlink(temporary.c_str());
        result.error = reason(error);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace series
