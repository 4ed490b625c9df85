/*
 * Carries signals from the handler to the loop through a non-blocking pipe, one byte per signal.
 * installSignalPipe must run first, and it sets writeEnd before installing the handlers that write
 * to it.
 */
#include "signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace readersim {
namespace {

int writeEnd = -1;

void onSignal(int sig)
{
    // The handler may interrupt code about to test errno, so its write must not change it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] ssize_t n = ::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

int installSignalPipe()
{
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return -1;
    writeEnd = fds[1];
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
        sigaction(sig, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return fds[0];
}

int takeSignal(int fd)
{
    unsigned char byte = 0;
    return ::read(fd, &byte, 1) == 1 ? byte : 0;
}

} // namespace readersim
