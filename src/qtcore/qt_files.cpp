#include "qtcore/qt_files.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qtcore {

namespace {

constexpr const char* kNotRegular = "Not a regular file";

std::string systemReason(int error) { return std::strerror(error); }

// Why a file of this kind cannot be read or written as a result file; empty
// for a regular file.
std::string refusalFor(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return systemReason(EISDIR);
    return kNotRegular;
}

// The file a path names after following its symbolic links, also when the
// last link points at a file that is not there yet.
QString finalTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
    return info.filePath();
}

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A file with other hard links is written where it is, so that every name
// of it sees the new text. The room for it is taken first: on a full volume
// the old content stays.
ui::FileWrite writeInPlace(const std::string& path, std::string_view bytes) {
    ui::FileWrite result;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.error = systemReason(errno);
        return result;
    }
    struct stat st {};
    const auto size = static_cast<off_t>(bytes.size());
    int error = 0;
    if (::fstat(fd, &st) != 0) error = errno;
    else if (!S_ISREG(st.st_mode)) result.error = kNotRegular;
    else if (size > 0 && (error = ::posix_fallocate(fd, 0, size)) == EOPNOTSUPP) error = 0;
    if (!error && result.error.empty() && (!writeAll(fd, bytes) || ::ftruncate(fd, size) != 0 || ::fsync(fd) != 0))
        error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (error) result.error = systemReason(error);
    result.ok = result.error.empty();
    return result;
}

}  // namespace

ui::FileRead QtFiles::read(const std::string& path, std::size_t limit) {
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

ui::FileWrite QtFiles::writeAtomically(const std::string& path, std::string_view bytes) {
    ui::FileWrite result;
    // Through a symbolic link the file it points at is written; the link stays.
    const QString target = finalTarget(QString::fromStdString(path));
    const std::string targetPath = target.toStdString();
    struct stat existing {};
    const bool exists = ::stat(targetPath.c_str(), &existing) == 0;
    if (exists && !S_ISDIR(existing.st_mode) && !S_ISREG(existing.st_mode)) {
        result.error = kNotRegular;
        return result;
    }
    if (exists && S_ISREG(existing.st_mode) && existing.st_nlink > 1) return writeInPlace(targetPath, bytes);

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        // Qt's words can name the wrong cause (a read-only volume as
        // "Existing file … is not writable"): the system's reason first.
        const std::string folder = QFileInfo(target).absolutePath().toStdString();
        if (::access(folder.c_str(), W_OK) != 0)
            result.error = systemReason(errno);
        else if (exists && ::access(targetPath.c_str(), W_OK) != 0)
            result.error = systemReason(errno);
        else
            result.error = file.errorString().toStdString();
        return result;
    }
    if (exists) {
        // The new file takes the place of the old one with its permission
        // bits and, where we may, its owner.
        ::fchmod(file.handle(), existing.st_mode & 07777);
        if (::fchown(file.handle(), existing.st_uid, existing.st_gid) != 0) {
            // Only the owner's own group or root may hand a file over; the
            // bits stay as they were.
        }
    }
    const auto size = static_cast<qint64>(bytes.size());
    // The buffer is flushed here and checked: commit() does not notice a
    // flush that fails (a full volume) and would replace the target with a
    // short file.
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        result.error = file.errorString().toStdString();
        file.cancelWriting();
        file.commit();   // removes the temporary file
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString().toStdString();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace qtcore
