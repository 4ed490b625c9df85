#pragma once
// The lock a client takes for its run: while it holds it, every reader
// command needs its lock identifier. It ends when unlocked or when no call
// with the identifier came for the timeout. Safe from any thread.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace sila {

class ServerLock {
public:
    using Clock = std::chrono::steady_clock;

    enum class Unlock { Done, NotLocked, WrongIdentifier };

    // False when it is locked already (by anyone). A timeout of 0: none.
    bool lock(const std::string& identifier, std::chrono::seconds timeout);
    Unlock unlock(const std::string& identifier);
    bool isLocked();
    // Whether a call with this identifier (none: no metadata) may go on; a
    // good identifier restarts the timeout.
    bool admits(const std::optional<std::string>& identifier);

    // For tests of the timeout: the clock the lock reads.
    void setClock(Clock::time_point (*now)()) { now_ = now; }

private:
    bool lockedNow();   // with mutex_ held; drops an expired lock

    std::mutex mutex_;
    std::optional<std::string> identifier_;
    std::chrono::seconds timeout_{0};
    Clock::time_point lastUse_{};
    Clock::time_point (*now_)() = &Clock::now;
};

}  // namespace sila
