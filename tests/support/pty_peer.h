#pragma once
// The device's end of a pseudo-terminal, for tests of the serial link: the
// application opens `devicePath()` (or a symlink to it) as its serial port,
// the test reads and writes here, and closing the peer makes the device
// vanish.
#include <chrono>
#include <string>
#include <string_view>
#include <termios.h>

namespace testing_support {

class PtyPeer {
public:
    // Opens a new pseudo-terminal whose line is raw, so that nothing is
    // echoed or translated before the application sets it up.
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool isOpen() const { return master_ >= 0; }
    // e.g. "/dev/pts/3"
    const std::string& devicePath() const { return devicePath_; }

    // Puts a symlink to the device at `path` (replacing one there);
    // unlink() removes it again, which looks to a watcher like a pulled device.
    bool linkAt(const std::string& path);
    void unlink();
    const std::string& linkPath() const { return link_; }

    // The line settings as the device sees them (what the application set).
    termios lineSettings() const;
    // Replaces the line settings, e.g. to start from something unlike what
    // the application must set.
    void setLineSettings(const termios& settings);

    // The device stops taking bytes, so the application's writes stall,
    // until it takes them again.
    void stopTakingBytes();
    void takeBytesAgain();

    bool write(std::string_view bytes);
    // Everything that arrives until `timeout` has passed with nothing new.
    std::string readFor(std::chrono::milliseconds quiet);
    // Reads until `count` bytes are there or `timeout` has passed.
    std::string readExactly(size_t count, std::chrono::milliseconds timeout);
    // Waits until the application has read everything written to it;
    // false if it has not within `timeout`.
    bool waitUntilRead(std::chrono::milliseconds timeout);

    // The device vanishes: the link is removed and both ends are closed.
    void close();

private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the line outlives the application's closes
    std::string devicePath_;
    std::string link_;
};

}  // namespace testing_support
