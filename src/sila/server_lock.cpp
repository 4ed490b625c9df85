/*
 * Keeps at most one lock identifier and ends it lazily: no timer runs, so an expired lock is
 * dropped when the next call looks. The public calls here take the mutex first and then go through
 * lockedNow(), which must not take it again because std::mutex is not recursive.
 */
#include "sila/server_lock.h"

namespace sila {

bool ServerLock::lockedNow() {
    if (!identifier_) return false;
    // With a timeout of 30 s and a last use at 100 s, the lock still holds at 129 s and is gone at
    // 130 s.
    if (timeout_.count() > 0 && now_() - lastUse_ >= timeout_) identifier_.reset();
    return identifier_.has_value();
}

bool ServerLock::lock(const std::string& identifier, std::chrono::seconds timeout) {
    std::lock_guard guard(mutex_);
    if (lockedNow()) return false;
    identifier_ = identifier;
    timeout_ = timeout;
    lastUse_ = now_();
    return true;
}

ServerLock::Unlock ServerLock::unlock(const std::string& identifier) {
    std::lock_guard guard(mutex_);
    if (!lockedNow()) return Unlock::NotLocked;
    if (*identifier_ != identifier) return Unlock::WrongIdentifier;
    identifier_.reset();
    return Unlock::Done;
}

bool ServerLock::isLocked() {
    std::lock_guard guard(mutex_);
    return lockedNow();
}

bool ServerLock::admits(const std::optional<std::string>& identifier) {
    std::lock_guard guard(mutex_);
    // With no lock held, a call passes whatever identifier it brings.
    if (!lockedNow()) return true;
    if (!identifier || *identifier != *identifier_) return false;
    lastUse_ = now_();
    return true;
}

}  // namespace sila
