#pragma once
// What the reader's side publishes for the gRPC threads: the reader's state
// and its filters. Safe from any thread; subscribers wait for a change.
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace sila {

enum class ReaderState { Idle, Busy, Recalibrating, Fault, NoReader };

// "Idle", "Busy", "Recalibrating", "Fault", "NoReader"
const char* stateName(ReaderState state);

class StateBoard {
public:
    struct View {
        ReaderState state = ReaderState::Busy;
        std::array<int, 6> filters{};   // nm; 0 for an empty position
        unsigned version = 0;
        bool stopping = false;
        bool simulation = false;   // the program's own simulated reader in use
    };

    void setState(ReaderState state);
    void setFilters(const std::array<int, 6>& filters);
    void setSimulation(bool on);
    // The server is going down: every waiting subscriber returns.
    void stop();

    View view() const;
    View waitChange(unsigned seen, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    View view_;
};

}  // namespace sila
