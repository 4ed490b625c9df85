#pragma once
#include <chrono>
#include <functional>
#include <utility>

#include "core/timing.h"

namespace program {

// The command sender's pause, which can spend the start of one pause on
// work that needs no event loop: the windows are built in the half second
// after the first probe, so the reader hears that probe before they exist
// and building them costs none of the time the dialogue takes. The pause
// still lasts its whole duration from the moment it began.
class StartUpPause : public ui::Pause {
public:
    explicit StartUpPause(ui::Pause& pause) : pause_(pause) {}

    void runDuringNextPause(std::function<void()> work) { work_ = std::move(work); }
    // Runs the work now if no pause has run it yet.
    void runPendingWork() {
        if (auto work = std::exchange(work_, {})) work();
    }

    void pause(std::chrono::microseconds duration) override {
        const auto start = std::chrono::steady_clock::now();
        runPendingWork();
        const auto spent =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        if (spent < duration) pause_.pause(duration - spent);
    }
    void takeInput() override { pause_.takeInput(); }

private:
    ui::Pause& pause_;
    std::function<void()> work_;
};

}  // namespace program
