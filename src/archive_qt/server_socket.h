#pragma once
// The socket of the sender's connection to the lab's server, shared with
// the thread that ends the program: shutting it down wakes a sender that
// waits on a server which stopped answering, so quitting never waits on
// the network. The sender clears it before the connection closes the
// socket, under the same lock, so no other socket is ever shut down.
#include <mutex>

namespace archive_qt {

class ServerSocket {
public:
    void set(int descriptor);
    void clear() { set(-1); }
    // Both directions shut; what waits on it returns at once with an error.
    void shutDown();

private:
    std::mutex mutex_;
    int descriptor_ = -1;
    bool shutDown_ = false;   // a connection made after shutDown() is shut at once
};

}  // namespace archive_qt
