#pragma once
// Time on Qt: main-loop timers, the dialogue's pauses (painting, or
// blocking the thread) and the clock.
#include "core/timing.h"

namespace qtcore {

class QtTimers : public ui::Timers {
public:
    void singleShot(std::chrono::milliseconds delay, std::function<void()> action) override;
};

// Holds up the reader dialogue on the main thread for the whole duration,
// while the windows go on painting.
class QtPause : public ui::Pause {
public:
    void pause(std::chrono::microseconds duration) override;
    // Input the window system held during the pauses (a click on Stop,
    // Alt+T) is delivered now; reader data, port events and timers wait.
    void takeInput() override;
};

// Holds up the calling thread and nothing else runs meanwhile: for a
// program without windows to paint.
class BlockingPause : public ui::Pause {
public:
    void pause(std::chrono::microseconds duration) override;
};

class SystemClock : public ui::Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
    std::chrono::steady_clock::time_point steadyNow() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace qtcore
