/*
 * Acts as the device at the far end of a serial line, using a pseudo-terminal pair. The test reads
 * and writes the master, while the application opens the slave by its path or a link to it. The
 * slave is also kept open here, which gives access to the line's settings, flow and input queue.
 */
#include "support/pty_peer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <thread>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace testing_support {

PtyPeer::PtyPeer() {
    char name[128] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    devicePath_ = name;
    // Raw mode turns off echo and character translation, so bytes such as "\r" pass unchanged. The
    // master is non-blocking, which write() relies on.
    termios raw{};
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPeer::~PtyPeer() { close(); }

bool PtyPeer::linkAt(const std::string& path) {
    ::unlink(path.c_str());
    // symlink() fails when the path exists, hence the removal just before.
    if (::symlink(devicePath_.c_str(), path.c_str()) != 0) return false;
    link_ = path;
    return true;
}

void PtyPeer::unlink() {
    if (!link_.empty()) ::unlink(link_.c_str());
    link_.clear();
}

termios PtyPeer::lineSettings() const {
    termios settings{};
    ::tcgetattr(slave_, &settings);
    return settings;
}

void PtyPeer::setLineSettings(const termios& settings) { ::tcsetattr(slave_, TCSANOW, &settings); }

// This suspends output on the terminal itself, not on one descriptor, so it also holds back what
// the application writes.
void PtyPeer::stopTakingBytes() { ::tcflow(slave_, TCOOFF); }

void PtyPeer::takeBytesAgain() { ::tcflow(slave_, TCOON); }

bool PtyPeer::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        // The queue is full: wait up to a second for room, then try the remaining bytes again.
        if (n < 0 && errno == EAGAIN) {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 1000);
            continue;
        }
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// The quiet time starts anew after each chunk: with 50 ms, chunks 30 ms apart are returned
// together.
std::string PtyPeer::readFor(std::chrono::milliseconds quiet) {
    std::string out;
    char buf[4096];
    for (;;) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, int(quiet.count())) <= 0 || !(p.revents & POLLIN)) return out;
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return out;
        out.append(buf, size_t(n));
    }
}

std::string PtyPeer::readExactly(size_t count, std::chrono::milliseconds timeout) {
    std::string out;
    char buf[4096];
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (out.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0 || !(p.revents & POLLIN)) continue;
        // Never takes more than is missing, so surplus bytes stay queued for the next read.
        const ssize_t n = ::read(master_, buf, std::min(sizeof buf, count - out.size()));
        if (n <= 0) break;
        out.append(buf, size_t(n));
    }
    return out;
}

bool PtyPeer::waitUntilRead(std::chrono::milliseconds timeout) {
    // The line's input queue is shared by everyone who has the device open,
    // so the slave end kept here sees what the application has not read yet.
    // Written bytes reach that queue a moment after write() returns: an
    // empty queue counts once bytes were seen in it, or after a grace time.
    const auto start = std::chrono::steady_clock::now();
    const auto grace = start + std::chrono::milliseconds(50);
    bool seen = false;
    for (;;) {
        int waiting = 0;
        if (::ioctl(slave_, FIONREAD, &waiting) != 0) return false;
        const auto now = std::chrono::steady_clock::now();
        if (waiting > 0) seen = true;
        else if (seen || now >= grace) return true;
        if (now >= start + timeout) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PtyPeer::close() {
    unlink();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    // Resetting both lets the destructor call close() again after an explicit one.
    slave_ = master_ = -1;
}

}  // namespace testing_support
