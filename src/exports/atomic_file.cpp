/*
 * Collects text in a buffer, writes it to a hidden temporary file beside the target and renames
 * that over the target at the end. open() comes first, then either write() calls or
 * releaseDescriptor() and another writer using the temporary name, then commit(). The first error
 * is kept and turns later writes into no-ops, so callers may check once, at the commit. Whatever
 * was not committed is removed by discard(), at the latest from the destructor.
 */
#include "exports/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace exports {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

std::string reason(int error) { return std::strerror(error); }

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process's file-creation mask, read without changing it.
unsigned currentUmask() {
    // umask() can be read only by setting it, which would briefly affect files made by other
    // threads. The line's value is octal; without such a line the common 022 is assumed.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile() {
    if (!committed_) discard();
}

void AtomicFile::fail(const std::string& what) {
    // Keeps the first error, so a failure during later steps does not hide the cause.
    if (error_.empty()) error_ = what;
}

bool AtomicFile::open() {
    if (path_.empty() || path_.back() == '/') {
        fail(reason(EISDIR));
        return false;
    }
    target_ = path_;
    struct stat link {};
    if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        // Renaming over the link would replace the link itself, so the file it names becomes the
        // target. A link to a missing file fails here.
        if (!::realpath(path_.c_str(), resolved)) {
            fail(reason(errno));
            return false;
        }
        target_ = resolved;
    }
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            fail(reason(EISDIR));
            return false;
        }
        if (!S_ISREG(existing.st_mode)) {
            fail("Not a regular file");
            return false;
        }
        keepMode_ = static_cast<unsigned>(existing.st_mode & 07777);
    } else if (errno != ENOENT) {
        fail(reason(errno));
        return false;
    }

    // Same folder as the target, so the rename stays within one file system: "out/a.csv" gives
    // "out/.a.csv." and six characters filled in by mkostemp.
    std::string name = folderOf(target_) + "/." + baseOf(target_) + ".XXXXXX";
    std::vector<char> templ(name.begin(), name.end());
    templ.push_back('\0');
    fd_ = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail(reason(errno));
        return false;
    }
    temporary_ = templ.data();
    // mkostemp creates the file for its owner alone, so the mode is set explicitly: the old file's
    // bits, or for a new file 0666 less the mask, such as 0644 with 022.
    const unsigned mode = keepMode_ ? *keepMode_ : (0666u & ~currentUmask());
    if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0) {
        fail(reason(errno));
        discard();
        return false;
    }
    buffer_.reserve(kBufferBytes);
    return true;
}

void AtomicFile::write(std::string_view text) {
    if (failed() || fd_ < 0) return;
    // Text that would overflow the buffer flushes it first, which keeps the order. Any text of 64
    // KiB or more therefore finds the buffer empty, and the assign below loses nothing.
    if (buffer_.size() + text.size() > kBufferBytes && !flushBuffer()) return;
    if (text.size() >= kBufferBytes) {
        buffer_.assign(text);
        flushBuffer();
        return;
    }
    buffer_.append(text);
}

bool AtomicFile::flushBuffer() {
    const char* data = buffer_.data();
    size_t left = buffer_.size();
    while (left > 0) {
        // write() may take only part of the data or be interrupted by a signal, so the loop goes
        // on from where it stopped.
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(reason(errno));
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    buffer_.clear();
    return true;
}

void AtomicFile::releaseDescriptor() {
    if (fd_ >= 0 && flushBuffer()) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool AtomicFile::commit() {
    if (temporary_.empty() && !failed()) fail("The file was not opened");
    if (!failed() && fd_ >= 0) flushBuffer();
    if (!failed() && fd_ < 0) {
        // After releaseDescriptor() the file is opened again by name, so the sync reaches what the
        // other writer left there, even if it replaced the file.
        fd_ = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) fail(reason(errno));
    }
    // Sync and close come before the rename, since either can report a late write error while the
    // old target is still in place.
    if (!failed() && ::fsync(fd_) != 0) fail(reason(errno));
    if (fd_ >= 0) {
        if (::close(fd_) != 0) fail(reason(errno));
        fd_ = -1;
    }
    if (!failed() && ::rename(temporary_.c_str(), target_.c_str()) != 0) fail(reason(errno));
    if (failed()) {
        discard();
        return false;
    }
    committed_ = true;
    // The name now belongs to no temporary file, so a later discard() has nothing to unlink.
    temporary_.clear();
    // Makes the rename itself durable; a folder that cannot be synced is not an error.
    const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    buffer_.clear();
}

}  // namespace exports
