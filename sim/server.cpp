/*
 * Runs one ppoll loop that turns bytes from the device into commands and sends paced replies back.
 * feed cuts the input at carriage returns and queues whole lines; advance takes one queued command
 * at a time through Idle, Waiting and Sending, and the loop then sleeps until the nearest deadline
 * or event. blocked_ marks a full line, which pump leaves alone until POLLOUT. A hang-up drops
 * unsent pieces and the partial line but keeps the queued commands.
 */
#include "server.h"

#include "replies.h"
#include "signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <poll.h>

namespace readersim {
namespace {

using namespace std::chrono;

constexpr std::size_t kMaxLine = 4096;          // bytes without CR we keep
constexpr auto kHangupRecheck = milliseconds(25); // how often to look for a new client
constexpr std::size_t kFloodBytes = 1024;
constexpr auto kFloodEvery = milliseconds(10);
constexpr double kDrainSeconds = 1.0; // time a client gets to read the last reply

const char* signalName(int sig)
{
    switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    case SIGUSR1: return "SIGUSR1";
    }
    return "signal";
}

} // namespace

// The references are kept, not copied, so the caller's objects must outlive the server.
Server::Server(const Options& options, Reader& reader, PtyDevice& device, EventLog& log, int signalFd)
    : options_(options), reader_(reader), device_(device), log_(log), signalFd_(signalFd)
{
}

int Server::run()
{
    connected_ = device_.clientPresent();
    if (connected_)
        log_.write("CONNECT", device_.path());
    nextFlood_ = Clock::now();

    while (true) {
        const auto now = Clock::now();
        if (!advance(now))
            return 0;

        // Sleep until the next thing that is due, or until input or a signal.
        auto wake = Clock::time_point::max();
        if (phase_ == Phase::Waiting)
            wake = std::min(wake, due_);
        // A blocked reply sets no deadline: it waits for POLLOUT, and a timer already past would
        // make the loop spin.
        if (phase_ == Phase::Sending && !blocked_ && connected_)
            wake = std::min(wake, nextPiece_);
        if (options_.personality == Personality::Flood && connected_)
            wake = std::min(wake, nextFlood_);
        // Caps the sleep, because an arriving client raises no event while the device is out of
        // the poll.
        if (!connected_)
            wake = std::min(wake, now + kHangupRecheck);

        timespec timeout{};
        timespec* timeoutPtr = nullptr;
        if (wake != Clock::time_point::max()) {
            // Clamped because ppoll rejects a negative timeout, which would end the loop with
            // status 1. As an example, 1500000000 ns becomes 1 s and 500000000 ns.
            const auto ns = std::max<long long>(0, duration_cast<nanoseconds>(wake - now).count());
            timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
            timeout.tv_nsec = static_cast<long>(ns % 1000000000);
            timeoutPtr = &timeout;
        }

        // While nobody holds the device the master reports a hang-up all the
        // time, so it is left out of the poll and looked at after the timeout.
        pollfd fds[2] = {{signalFd_, POLLIN, 0}, {-1, 0, 0}};
        if (connected_) {
            fds[1].fd = device_.fd();
            // POLLOUT is asked for just while blocked; a line with room would otherwise report it
            // at once in every round and keep the loop busy.
            fds[1].events = static_cast<short>(POLLIN | (blocked_ ? POLLOUT : 0));
        }
        // EINTR falls through with revents still zero; the signal's byte is waiting in the pipe
        // and shows up in the next round.
        if (ppoll(fds, 2, timeoutPtr, nullptr) < 0 && errno != EINTR) {
            log_.write("ERROR", std::string("poll: ") + std::strerror(errno));
            return 1;
        }

        if (fds[0].revents & POLLIN) {
            if (const int sig = takeSignal(signalFd_)) {
                if (sig == SIGUSR1) {
                    vanish("SIGUSR1");
                    return 0;
                }
                log_.write("EXIT", signalName(sig));
                device_.vanish();
                return 0;
            }
        }

        if (connected_) {
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR))
                readInput();
            // readInput may already have hung up, so connected_ is tested again. Reading comes
            // first so that commands sent just before the close are still queued.
            if (connected_ && (fds[1].revents & (POLLHUP | POLLERR)))
                hangup();
            if (fds[1].revents & POLLOUT)
                blocked_ = false;
        } else if (device_.clientPresent()) {
            connected_ = true;
            blocked_ = false;
            floodLogged_ = false;
            log_.write("CONNECT", device_.path());
        } else {
            takeLeftovers();
        }
    }
}

// Moves the current job as far as it can go at this instant, looping through the phases until it
// must wait. now stays fixed for the pass, so several queued commands without delay can finish in
// one call.
bool Server::advance(Clock::time_point now)
{
    while (true) {
        if (phase_ == Phase::Idle) {
            if (queue_.empty())
                break;
            command_ = std::move(queue_.front());
            queue_.pop_front();
            response_ = reader_.respond(command_);
            if (!response_.note.empty())
                log_.write("NOTE", command_ + ": " + response_.note);
            if (!response_.reply) {
                if (options_.personality == Personality::Reader && !command_.empty())
                    log_.write("DROP", EventLog::printable(command_, command_.size()));
                // Even a command without a reply goes through finishJob, since its response may
                // still ask for a vanish.
                if (!finishJob())
                    return false;
                continue;
            }
            if (response_.delay > 0) {
                phase_ = Phase::Waiting;
                due_ = now + duration_cast<Clock::duration>(duration<double>(response_.delay));
                continue;
            }
            startSending(now);
            continue;
        }
        if (phase_ == Phase::Waiting) {
            if (now < due_)
                break;
            startSending(now);
            continue;
        }
        if (!pump(now))
            break;
        if (!finishJob())
            return false;
    }
    flood(now);
    return true;
}

void Server::startSending(Clock::time_point now)
{
    phase_ = Phase::Sending;
    blocked_ = false;
    pieces_.clear();
    if (!connected_) {
        // Nobody is listening: the reply goes nowhere, as on a real line.
        log_.tx("LOST", *response_.reply);
        // With no pieces queued, pump reports the reply as done on the next turn, so the job still
        // ends through finishJob.
        return;
    }
    log_.tx("TX", *response_.reply);
    for (auto& piece : chunk(*response_.reply, options_.chunk))
        pieces_.push_back(std::move(piece));
    nextPiece_ = now;
}

// Writes as many pieces as the line and the gap allow. With a gap of 5 ms, three pieces leave no
// earlier than 0, 5 and 10 ms after the start; without a gap they can all go in one call.
bool Server::pump(Clock::time_point now)
{
    const auto gap = duration_cast<Clock::duration>(duration<double, std::milli>(options_.gapMs));
    while (!pieces_.empty()) {
        if (!connected_) {
            pieces_.clear();
            break;
        }
        if (blocked_ || now < nextPiece_)
            return false;
        std::string& piece = pieces_.front();
        const ssize_t n = device_.write(piece.data(), piece.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                blocked_ = true;
                return false;
            }
            pieces_.clear(); // the client went away mid-reply
            break;
        }
        piece.erase(0, static_cast<std::size_t>(n));
        if (!piece.empty()) {
            blocked_ = true;
            return false;
        }
        pieces_.pop_front();
        if (!pieces_.empty() && gap.count() > 0) {
            nextPiece_ = now + gap;
            return false;
        }
    }
    return true;
}

bool Server::finishJob()
{
    phase_ = Phase::Idle;
    blocked_ = false;
    pieces_.clear();
    if (response_.vanish) {
        if (connected_)
            device_.waitUntilRead(kDrainSeconds);
        vanish("after " + EventLog::printable(command_, command_.size()));
        return false;
    }
    return true;
}

void Server::flood(Clock::time_point now)
{
    if (options_.personality != Personality::Flood || !connected_ || now < nextFlood_)
        return;
    // Counted from now and not from the old deadline, so a late round causes no burst of catch-up
    // writes. Text that does not fit is dropped.
    nextFlood_ = now + kFloodEvery;
    static const std::string text = floodText(kFloodBytes);
    const ssize_t n = device_.write(text.data(), text.size());
    if (n > 0 && !floodLogged_) {
        floodLogged_ = true;
        log_.write("FLOOD", std::to_string(kFloodBytes) + " bytes every " +
                                std::to_string(kFloodEvery.count()) + " ms without CR");
    }
}

void Server::readInput()
{
    char buf[4096];
    while (true) {
        const ssize_t n = device_.read(buf, sizeof buf);
        if (n > 0) {
            feed(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        hangup(); // EIO: the last client closed the device
        return;
    }
}

void Server::takeLeftovers()
{
    // A client may open the device, write and close it again between two
    // looks; what it wrote is still there and gets answered into the void.
    char buf[4096];
    ssize_t n;
    while ((n = device_.read(buf, sizeof buf)) > 0)
        feed(buf, static_cast<std::size_t>(n));
}

void Server::feed(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        // Line feeds are skipped, so CR and CR LF both end a command; an empty line is queued too.
        if (c == '\n')
            continue;
        if (c == '\r') {
            log_.rx(line_);
            queue_.push_back(std::move(line_));
            line_.clear();
            continue;
        }
        line_ += c;
        // Bounds memory: byte 4097 without a CR drops the whole buffer, and whatever follows
        // starts a new line.
        if (line_.size() > kMaxLine) {
            log_.write("DISCARD", std::to_string(line_.size()) + " bytes without CR");
            line_.clear();
        }
    }
}

// Does nothing when already disconnected. phase_ and queue_ stay as they are: a waiting reply is
// later logged as LOST unless a new client has connected by then, and a half-sent one counts as
// finished once its pieces are gone.
void Server::hangup()
{
    if (!connected_)
        return;
    connected_ = false;
    blocked_ = false;
    pieces_.clear();
    line_.clear();
    log_.write("HANGUP", device_.path());
    device_.discardUnread();
}

void Server::vanish(const std::string& reason)
{
    log_.write("VANISH", reason);
    device_.vanish();
}

} // namespace readersim
