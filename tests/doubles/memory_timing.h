#pragma once
#include <chrono>
#include <functional>
#include <vector>

#include "core/timing.h"

namespace ui_memory {

// Records the timers armed; the test fires them.
class MemoryTimers : public ui::Timers {
public:
    struct Timer {
        std::chrono::milliseconds delay;
        std::function<void()> action;
        bool fired = false;
    };

    void singleShot(std::chrono::milliseconds delay, std::function<void()> action) override;

    // Fires timer i (in arming order) unless it has fired; returns whether it ran.
    bool fire(size_t index);
    // Fires every pending timer in arming order, also those armed meanwhile;
    // returns how many ran.
    int fireAll();
    int pendingCount() const;
    std::vector<std::chrono::milliseconds> delays() const;

    std::vector<Timer> armed;
};

// Records the pauses; never sleeps.
class MemoryPause : public ui::Pause {
public:
    void pause(std::chrono::microseconds duration) override { durations.push_back(duration); }
    std::chrono::microseconds total() const;

    std::vector<std::chrono::microseconds> durations;
};

// A clock that stands still until the test sets or advances it. Time
// passing moves both clocks; set() and stepWall() move the wall clock alone,
// as an operator or NTP setting the time does.
class MemoryClock : public ui::Clock {
public:
    std::chrono::system_clock::time_point now() const override { return current; }
    std::chrono::steady_clock::time_point steadyNow() const override { return steady; }
    void set(std::chrono::system_clock::time_point time) { current = time; }
    void stepWall(std::chrono::system_clock::duration by) { current += by; }
    void advance(std::chrono::system_clock::duration by) {
        current += by;
        steady += std::chrono::duration_cast<std::chrono::steady_clock::duration>(by);
    }

    std::chrono::system_clock::time_point current{};
    std::chrono::steady_clock::time_point steady{};
};

}  // namespace ui_memory
