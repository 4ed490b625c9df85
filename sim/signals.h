#pragma once
// Turns SIGTERM, SIGINT, SIGHUP and SIGUSR1 into bytes on a pipe, so the
// serving loop sees them in its poll() and handles them outside the handler.
namespace readersim {

// Installs the handlers; returns the pipe's read end (non-blocking), or -1.
int installSignalPipe();

// Next pending signal number, or 0 if none.
int takeSignal(int fd);

} // namespace readersim
