#pragma once
#include <chrono>
#include <functional>

namespace ui {

// One-shot timers on the main event loop.
class Timers {
public:
    virtual ~Timers() = default;
    virtual void singleShot(std::chrono::milliseconds delay, std::function<void()> action) = 0;
};

// The blocking pause of the main thread between reader commands.
class Pause {
public:
    virtual ~Pause() = default;
    virtual void pause(std::chrono::microseconds duration) = 0;
    // The operator's input that waited through the pauses is taken now,
    // reader data and timers still waiting: the moment between two reads
    // of a series, which otherwise may follow each other without a gap.
    virtual void takeInput() {}
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
};

}  // namespace ui
