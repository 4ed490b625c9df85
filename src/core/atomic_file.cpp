/*
 * Builds the new content of a file in a temporary file beside the target and swaps it in at the
 * end. The order is open(), then write() or an outside writer using the temporary path, then
 * commit(). open() resolves links and records the target's mode, owner and link count, which later
 * decide between a rename and a copy in place. The first error sticks in error_: later writes are
 * dropped, and commit() turns it into the returned result after removing the temporary file.
 */
#include "core/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace core {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr int kLinkDepth = 40;
constexpr const char* kNotRegular = "Not a regular file";

std::string reason(int error) { return std::strerror(error); }

// "/x" gives "/", "a/x" gives "a" and a bare "x" gives ".", so the result can always be joined
// with "/" and a name.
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

// The file a path names after following its symbolic links, also when the
// last link points at a file that is not there yet. Empty with `error` set
// when a link cannot be read or the chain does not end.
std::string finalTarget(const std::string& path, int& error) {
    std::string at = path;
    for (int depth = 0; depth < kLinkDepth; ++depth) {
        struct stat st {};
        // A name that does not exist also ends the walk, so a new file or a dangling link's
        // destination is returned as the target.
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        // Some file systems report a link size of 0; 255 bytes are assumed then.
        std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(at.c_str(), text.data(), text.size());
        if (n < 0) {
            error = errno;
            return {};
        }
        std::string next(text.data(), static_cast<size_t>(n));
        // A relative link counts from the folder holding the link: "/a/l" pointing to "b/f"
        // becomes "/a/b/f".
        at = next.front() == '/' ? next : folderOf(at) + "/" + next;
    }
    error = ELOOP;
    return {};
}

// The process's file-creation mask, read without changing it.
unsigned currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The value is octal text after the six characters of "Umask:"; strtoul skips the blank before
    // it.
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

// Repeats after short writes and interrupted calls until all bytes are out. A negative `at` writes
// at the descriptor's own position, otherwise at that offset. A write that takes nothing counts as
// EIO, which keeps the loop from spinning.
bool writeAll(int fd, const char* data, size_t size, off_t at, int& error) {
    while (size > 0) {
        const ssize_t n = at < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
        if (at >= 0) at += n;
    }
    return true;
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile() {
    if (!committed_) discard();
}

void AtomicFile::fail(const std::string& what) {
    // Only the first reason is kept, since later failures usually follow from it.
    if (error_.empty()) error_ = what;
}

bool AtomicFile::open() {
    if (path_.empty() || path_.back() == '/') {
        fail(reason(path_.empty() ? ENOENT : EISDIR));
        return false;
    }
    int error = 0;
    target_ = finalTarget(path_, error);
    if (target_.empty()) {
        fail(reason(error));
        return false;
    }
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            fail(reason(EISDIR));
            return false;
        }
        if (!S_ISREG(existing.st_mode)) {
            fail(kNotRegular);
            return false;
        }
        // A file we may not write is not replaced behind its owner's back.
        if (::access(target_.c_str(), W_OK) != 0) {
            fail(reason(errno));
            return false;
        }
        keepMode_ = static_cast<unsigned>(existing.st_mode & 07777);
        // A rename would give the new content to this name alone and leave the other hard links on
        // the old file.
        inPlace_ = existing.st_nlink > 1;
        owner_ = existing.st_uid;
        group_ = existing.st_gid;
    } else if (errno != ENOENT) {
        fail(reason(errno));
        return false;
    }

    // The same folder means the same file system, which rename() needs. "/data/r.csv" gives
    // "/data/.r.csv.XXXXXX"; mkostemp fills in the X's in the writable copy.
    std::string name = folderOf(target_) + "/." + baseOf(target_) + ".XXXXXX";
    std::vector<char> templ(name.begin(), name.end());
    templ.push_back('\0');
    fd_ = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail(reason(errno));
        return false;
    }
    temporary_ = templ.data();
    // mkostemp creates the file with mode 0600, so the bits are set explicitly: with a mask of 022
    // a new file gets 0644.
    const unsigned mode = keepMode_ ? *keepMode_ : (0666u & ~currentUmask());
    if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0) {
        fail(reason(errno));
        discard();
        return false;
    }
    // Only root or the owner's own group may hand a file over; the bits stay
    // as they were either way.
    if (keepMode_ && ::fchown(fd_, owner_, group_) != 0) {
    }
    buffer_.reserve(kBufferBytes);
    return true;
}

void AtomicFile::write(std::string_view text) {
    if (failed() || fd_ < 0) return;
    // Flushing first keeps the bytes in order: with 65000 buffered, 1000 more would pass 65536, so
    // the 65000 go out before the new text is stored. A text of 65536 or more then finds the
    // buffer empty and is written directly.
    if (buffer_.size() + text.size() > kBufferBytes && !flushBuffer()) return;
    if (text.size() >= kBufferBytes) {
        int error = 0;
        if (!writeAll(fd_, text.data(), text.size(), -1, error)) fail(reason(error));
        return;
    }
    buffer_.append(text);
}

bool AtomicFile::flushBuffer() {
    int error = 0;
    const bool written = writeAll(fd_, buffer_.data(), buffer_.size(), -1, error);
    buffer_.clear();
    if (!written) fail(reason(error));
    return written;
}

void AtomicFile::releaseDescriptor() {
    // If the flush fails the descriptor stays open, and commit() or discard() closes it.
    if (fd_ >= 0 && flushBuffer()) {
        ::close(fd_);
        fd_ = -1;
    }
}

// A file with other hard links takes the new content where it is: its room
// first, then the bytes of the temporary file, then its new length.
bool AtomicFile::copyInPlace() {
    const int in = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        fail(reason(errno));
        return false;
    }
    // Opened without O_TRUNC, so the old content survives until room has been reserved. O_NONBLOCK
    // avoids hanging if the name has become a pipe since open(); the type is checked again below.
    const int out = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat st {};
    int error = 0;
    if (out < 0 || ::fstat(in, &st) != 0) error = errno;
    struct stat was {};
    if (!error) {
        if (::fstat(out, &was) != 0) error = errno;
        else if (!S_ISREG(was.st_mode)) fail(kNotRegular);
    }
    // posix_fallocate returns its error instead of setting errno. A file system without support
    // for it is no failure; the copy then goes ahead without reserved room.
    if (!error && !failed() && st.st_size > 0 && (error = ::posix_fallocate(out, 0, st.st_size)) == EOPNOTSUPP)
        error = 0;
    off_t at = 0;
    char chunk[65536];
    while (!error && !failed() && at < st.st_size) {
        const ssize_t n = ::pread(in, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        if (!writeAll(out, chunk, static_cast<size_t>(n), at, error)) break;
        at += n;
    }
    // Cuts off the old tail when the new content is shorter.
    if (!error && !failed() && (::ftruncate(out, st.st_size) != 0 || ::fsync(out) != 0)) error = errno;
    if (out >= 0 && ::close(out) != 0 && !error) error = errno;
    ::close(in);
    if (error) fail(reason(error));
    return !failed();
}

ui::FileWrite AtomicFile::commit() {
    if (temporary_.empty() && !failed()) fail("The file was not opened");
    if (!failed() && fd_ >= 0) flushBuffer();
    // After releaseDescriptor() the file is reopened by name, so that what the outside writer put
    // there is synced too.
    if (!failed() && fd_ < 0) {
        fd_ = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) fail(reason(errno));
    }
    // Must come before the rename, or a crash could leave the target's name on content that never
    // reached the disk.
    if (!failed() && ::fsync(fd_) != 0) fail(reason(errno));
    if (fd_ >= 0) {
        if (::close(fd_) != 0) fail(reason(errno));
        fd_ = -1;
    }
    if (!failed()) {
        if (inPlace_) {
            // The temporary file was only the source of the copy and is no longer needed.
            if (copyInPlace()) discard();
        } else if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            fail(reason(errno));
        }
    }
    if (failed()) {
        discard();
        return {false, error_};
    }
    // Keeps the destructor from discarding; the temporary name is cleared because it no longer
    // exists.
    committed_ = true;
    temporary_.clear();
    // Makes the rename itself durable; a folder that cannot be synced is not an error.
    const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {true, {}};
}

// Can be called repeatedly, as descriptor and name are reset once dealt with. error_ is left
// alone, so commit() can still return it.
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

ui::FileWrite writeAtomically(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    if (!file.open()) return {false, file.error()};
    // A failed write needs no check here, as commit() reports it.
    file.write(bytes);
    return file.commit();
}

}  // namespace core
