/*
 * Turns SIGTERM and SIGINT into one call of `quit_` on the event loop. The signal handler writes a
 * byte to a pipe, and a notifier on its read end wakes received(). The pipe belongs to the
 * process, and only the object that made it handles signals.
 */
#include "qtcore/quit_signals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace qtcore {

namespace {

int pipeEnds[2] = {-1, -1};

extern "C" void onQuitSignal(int number) {
    // The signal may land between a failed call and the interrupted code's look at errno.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // Nothing else is safe here; a full pipe already holds a request.
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void handle(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

}  // namespace

QuitOnSignals::QuitOnSignals(std::function<void()> quit, QObject* parent) : QObject(parent), quit_(std::move(quit)) {
    if (pipeEnds[0] >= 0) return;  // one per process
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("Quitting on SIGTERM and SIGINT unavailable");
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { received(); });
    // Installed last, so that the handler never runs before the pipe exists.
    handle(SIGTERM, onQuitSignal);
    handle(SIGINT, onQuitSignal);
}

QuitOnSignals::~QuitOnSignals() {
    // Without a notifier this object installed no handlers, and must not reset another's.
    if (!notifier_) return;
    handle(SIGTERM, SIG_DFL);
    handle(SIGINT, SIG_DFL);
}

void QuitOnSignals::received() {
    char bytes[16];
    // Emptied fully, or the notifier would fire again; the non-blocking end stops the loop.
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    if (quitting_) return;
    quitting_ = true;
    // From here on a further signal does what it always does.
    handle(SIGTERM, SIG_DFL);
    handle(SIGINT, SIG_DFL);
    if (quit_) quit_();
}

}  // namespace qtcore
