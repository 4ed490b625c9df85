/*
 * Timers and pauses are only recorded: a delay is kept but not waited for, and an action runs when
 * the timer is fired by hand.
 */
#include "doubles/memory_timing.h"

#include <algorithm>
#include <numeric>

namespace ui_memory {

void MemoryTimers::singleShot(std::chrono::milliseconds delay, std::function<void()> action) {
    armed.push_back({delay, std::move(action)});
}

bool MemoryTimers::fire(size_t index) {
    if (index >= armed.size() || armed[index].fired) return false;
    // Marked before the action runs, so an action that itself calls fireAll() is not run again.
    armed[index].fired = true;
    // The action may arm more timers, which moves the vector: run a copy.
    std::function<void()> action = armed[index].action;
    if (action) action();
    return true;
}

int MemoryTimers::fireAll() {
    int count = 0;
    // size() is read anew on each pass to reach timers armed by an action; actions that keep
    // arming a successor would keep this loop from ending.
    for (size_t i = 0; i < armed.size(); ++i)
        if (fire(i)) ++count;
    return count;
}

int MemoryTimers::pendingCount() const {
    return static_cast<int>(std::count_if(armed.begin(), armed.end(), [](const Timer& t) { return !t.fired; }));
}

std::vector<std::chrono::milliseconds> MemoryTimers::delays() const {
    std::vector<std::chrono::milliseconds> result;
    // Timers already fired are included.
    for (const Timer& t : armed) result.push_back(t.delay);
    return result;
}

std::chrono::microseconds MemoryPause::total() const {
    return std::accumulate(durations.begin(), durations.end(), std::chrono::microseconds{0});
}

}  // namespace ui_memory
