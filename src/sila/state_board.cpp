/*
 * Holds one View under a mutex and raises its version with each published change, waking the
 * waiters. A subscriber passes the version it last saw to waitChange(), so a change made between
 * two waits is not missed.
 */
#include "sila/state_board.h"

namespace sila {

const char* stateName(ReaderState state) {
    switch (state) {
    case ReaderState::Idle: return "Idle";
    case ReaderState::Busy: return "Busy";
    case ReaderState::Recalibrating: return "Recalibrating";
    case ReaderState::Fault: return "Fault";
    case ReaderState::NoReader: return "NoReader";
    }
    return "Busy";
}

void StateBoard::setState(ReaderState state) {
    std::lock_guard lock(mutex_);
    // Setting the same state again wakes nobody.
    if (view_.state == state) return;
    view_.state = state;
    ++view_.version;
    cv_.notify_all();
}

void StateBoard::setFilters(const std::array<int, 6>& filters) {
    std::lock_guard lock(mutex_);
    view_.filters = filters;
    ++view_.version;
    cv_.notify_all();
}

void StateBoard::setSimulation(bool on) {
    std::lock_guard lock(mutex_);
    view_.simulation = on;
    ++view_.version;
    cv_.notify_all();
}

void StateBoard::stop() {
    std::lock_guard lock(mutex_);
    view_.stopping = true;
    // Without a new version the waiters' condition would stay false and they would sleep on.
    ++view_.version;
    cv_.notify_all();
}

StateBoard::View StateBoard::view() const {
    std::lock_guard lock(mutex_);
    return view_;
}

StateBoard::View StateBoard::waitChange(unsigned seen, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Several changes merge: with 3 seen and 5 current it returns at once with version 5. After a
    // timeout the version still equals `seen`.
    cv_.wait_for(lock, timeout, [&] { return view_.version != seen; });
    return view_;
}

}  // namespace sila
