/*
 * Keeps a descriptor and a flag under one mutex, so whichever of set() and shutDown() comes second
 * does the shutting.
 */
#include "archive_qt/server_socket.h"

#include <sys/socket.h>

namespace archive_qt {

void ServerSocket::set(int descriptor) {
    const std::lock_guard<std::mutex> lock(mutex_);
    descriptor_ = descriptor;
    if (shutDown_ && descriptor_ >= 0) ::shutdown(descriptor_, SHUT_RDWR);
}

void ServerSocket::shutDown() {
    const std::lock_guard<std::mutex> lock(mutex_);
    shutDown_ = true;
    if (descriptor_ >= 0) ::shutdown(descriptor_, SHUT_RDWR);
}

}  // namespace archive_qt
