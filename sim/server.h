#pragma once
// The serving loop: reads commands from the line, answers them one after the
// other through the Reader, writes replies in pieces, and follows clients
// coming and going. Single-threaded, driven by ppoll().
#include "event_log.h"
#include "options.h"
#include "pty_device.h"
#include "reader.h"

#include <chrono>
#include <deque>
#include <string>

namespace readersim {

class Server {
public:
    Server(const Options& options, Reader& reader, PtyDevice& device, EventLog& log, int signalFd);

    // Serves until a signal or a vanish; returns the exit status.
    int run();

private:
    using Clock = std::chrono::steady_clock;
    enum class Phase { Idle, Waiting, Sending };

    bool advance(Clock::time_point now); // false: the device has vanished
    void startSending(Clock::time_point now);
    bool pump(Clock::time_point now);    // true when the reply is out
    bool finishJob();                    // false: the device has vanished
    void flood(Clock::time_point now);
    void readInput();
    void takeLeftovers();
    void feed(const char* data, std::size_t size);
    void hangup();
    void vanish(const std::string& reason);

    const Options& options_;
    Reader& reader_;
    PtyDevice& device_;
    EventLog& log_;
    int signalFd_;

    bool connected_ = false;
    std::string line_;
    std::deque<std::string> queue_;

    Phase phase_ = Phase::Idle;
    std::string command_;
    Response response_;
    Clock::time_point due_{};
    std::deque<std::string> pieces_;
    Clock::time_point nextPiece_{};
    bool blocked_ = false; // the line is full; wait until it takes bytes again

    Clock::time_point nextFlood_{};
    bool floodLogged_ = false;
};

} // namespace readersim
