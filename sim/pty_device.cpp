/*
 * Runs the master side of a pseudo-terminal and gives clients the slave's path. open() has to come
 * first, because the link and the helpers that briefly reopen the slave all use the path it
 * stores. read() and write() pass straight through to the non-blocking master, so callers handle
 * short counts and EAGAIN themselves. vanish() ends the device, and the destructor calls it again
 * without harm.
 */
#include "pty_device.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace readersim {
namespace {

std::string lastError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool makeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    // Without raw mode the terminal layer would echo the reader's own replies back to the master
    // and turn a reply's closing CR into a line feed.
    cfmakeraw(&t);
    // cfmakeraw() does not clear IXOFF, IXANY, CSTOPB or CRTSCTS, so these are cleared by hand.
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

} // namespace

PtyDevice::~PtyDevice()
{
    vanish();
}

bool PtyDevice::open(std::string& error)
{
    int slave = -1;
    char name[256] = {};
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
        error = lastError("openpty");
        return false;
    }
    path_ = name;
    // The line settings stay with the pty after the slave is closed here, so
    // every later opener finds a raw line.
    const bool raw = makeRaw(slave);
    // The message is built before the close below, which could overwrite errno.
    if (!raw)
        error = lastError("tcsetattr");
    ::close(slave);
    if (!raw)
        return false;
    const int flags = fcntl(master_, F_GETFL);
    if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = lastError("fcntl");
        return false;
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    return true;
}

bool PtyDevice::createLink(const std::string& link, std::string& error)
{
    struct stat st {};
    // lstat() looks at the link itself, so a dangling link to a pty that is gone is still found
    // and replaced. Anything other than a symlink is left alone.
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            error = link + " exists and is not a symlink";
            return false;
        }
        ::unlink(link.c_str());
    }
    if (symlink(path_.c_str(), link.c_str()) != 0) {
        error = lastError(("symlink " + link).c_str());
        return false;
    }
    link_ = link;
    return true;
}

void PtyDevice::removeLink()
{
    if (link_.empty())
        return;
    char target[256] = {};
    const ssize_t n = readlink(link_.c_str(), target, sizeof target - 1);
    // readlink() adds no terminating zero, hence the explicit length. A link that has since been
    // pointed elsewhere is kept.
    if (n >= 0 && path_ == std::string(target, static_cast<std::size_t>(n)))
        ::unlink(link_.c_str());
    link_.clear();
}

bool PtyDevice::clientPresent() const
{
    // With nobody on the slave side the master reports a hang-up.
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 0) < 0)
        return false;
    // POLLHUP is reported even though only POLLIN was requested.
    return (p.revents & POLLHUP) == 0;
}

void PtyDevice::discardUnread()
{
    // This descriptor counts as an open slave too: until it is closed, clientPresent() would
    // report a client.
    const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    // Bytes written to the master queue up as the slave's input, so that is the queue to flush.
    tcflush(fd, TCIFLUSH);
    ::close(fd);
}

void PtyDevice::waitUntilRead(double seconds)
{
    // The count of unread bytes belongs to the slave side; look at it through
    // a descriptor of our own.
    const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Held exclusively by the client: give it a moment instead.
        usleep(100000);
        return;
    }
    // Time is counted in sleeps of 5 ms: 0.1 seconds allows at most 20 looks at the queue.
    for (int waited = 0; waited < seconds * 1000; waited += 5) {
        int unread = 0;
        if (ioctl(fd, FIONREAD, &unread) != 0 || unread == 0)
            break;
        usleep(5000);
    }
    ::close(fd);
}

ssize_t PtyDevice::read(char* buf, std::size_t size)
{
    return ::read(master_, buf, size);
}

ssize_t PtyDevice::write(const char* data, std::size_t size)
{
    return ::write(master_, data, size);
}

void PtyDevice::vanish()
{
    // The link goes first, so it is not left pointing at a closed device.
    removeLink();
    if (master_ >= 0) {
        ::close(master_);
        // Marks the descriptor as closed, so a second call does not close a number that may have
        // been reused.
        master_ = -1;
    }
}

} // namespace readersim
