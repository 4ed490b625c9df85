#pragma once
// The reader's end of the serial line: a pseudo-terminal whose slave side is
// the "device" a client opens, optionally reachable through a symlink.
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace readersim {

class PtyDevice {
public:
    PtyDevice() = default;
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    // Creates the pty, sets the slave side raw, 115200 8N1, no flow control,
    // and leaves only the master open (non-blocking).
    bool open(std::string& error);
    const std::string& path() const { return path_; }
    int fd() const { return master_; }

    // Points `link` at the device; an old symlink there is replaced.
    bool createLink(const std::string& link, std::string& error);
    // Removes the link if it still points at this device.
    void removeLink();

    // True while some client holds the slave side open.
    bool clientPresent() const;
    // Throws away replies a departed client left unread, as a real serial
    // port does when it is closed.
    void discardUnread();

    // Waits (at most `seconds`) until the client has read everything sent.
    void waitUntilRead(double seconds);

    ssize_t read(char* buf, std::size_t size);
    ssize_t write(const char* data, std::size_t size);

    // Removes the link and closes the master: the device is gone.
    void vanish();

private:
    int master_ = -1;
    std::string path_;
    std::string link_;
};

} // namespace readersim
