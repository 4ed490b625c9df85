/*
 * Holds the state of running commands, written by the reader's side and read by the gRPC threads
 * under one mutex for each execution. Every accepted change raises the version and wakes the
 * waiters, so a client's loop passes the version it last saw to waitChange and gets a fresh
 * snapshot. Executions hands out shared pointers, so an execution found there stays valid without
 * the map's lock.
 */
#include "sila/execution.h"

#include <algorithm>

#include "core/uuid.h"

namespace sila {

using std::chrono::milliseconds;

void Execution::changed() {
    ++version_;
    cv_.notify_all();
}

void Execution::start(milliseconds expected) {
    std::lock_guard lock(mutex_);
    status_ = Status::Running;
    started_ = now_();
    expectedEnd_ = started_ + expected;
    changed();
}

void Execution::expectRemaining(milliseconds remaining) {
    std::lock_guard lock(mutex_);
    expectedEnd_ = now_() + remaining;
    changed();
}

void Execution::addIntermediate(std::string serialized) {
    std::lock_guard lock(mutex_);
    intermediates_.push_back(std::move(serialized));
    changed();
}

void Execution::succeed(std::string serializedResponses) {
    std::lock_guard lock(mutex_);
    // The first outcome stands: a later success or failure is dropped without a new version.
    if (status_ == Status::Succeeded || status_ == Status::Failed) return;
    responses_ = std::move(serializedResponses);
    status_ = Status::Succeeded;
    changed();
}

void Execution::fail(grpc::Status error) {
    std::lock_guard lock(mutex_);
    if (status_ == Status::Succeeded || status_ == Status::Failed) return;
    error_ = std::move(error);
    status_ = Status::Failed;
    changed();
}

Execution::Snapshot Execution::snapshotLocked() const {
    Snapshot s;
    s.status = status_;
    s.version = version_;
    s.intermediates = intermediates_.size();
    if (status_ == Status::Succeeded || status_ == Status::Failed) {
        s.progress = 1.0;
        return s;
    }
    // Before start() there is no start time to reckon from, so progress and remaining time stay 0.
    if (status_ == Status::Waiting) return s;
    const auto now = now_();
    const auto elapsed = std::chrono::duration_cast<milliseconds>(now - started_);
    s.remaining = std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(expectedEnd_ - now));
    // The total is the time spent plus the time left: after 30 s with 90 s to go, progress is
    // 0.25. If the estimate then grows to 270 s, the sum gives 0.1, but the client is still told
    // 0.25.
    const double total = static_cast<double>((elapsed + s.remaining).count());
    // Never 1 before the end: the last step may take longer than expected.
    const double estimate = total > 0 ? std::min(0.99, static_cast<double>(elapsed.count()) / total) : 0.0;
    progressTold_ = std::max(progressTold_, estimate);
    s.progress = progressTold_;
    return s;
}

Execution::Snapshot Execution::snapshot() const {
    std::lock_guard lock(mutex_);
    return snapshotLocked();
}

Execution::Snapshot Execution::waitChange(unsigned seen, milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The version is compared under the lock, so a change made between the caller's last snapshot
    // and this wait ends it at once.
    cv_.wait_for(lock, timeout, [&] { return version_ != seen; });
    return snapshotLocked();
}

bool Execution::finished() const {
    std::lock_guard lock(mutex_);
    return status_ == Status::Succeeded || status_ == Status::Failed;
}

grpc::Status Execution::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

std::string Execution::responses() const {
    std::lock_guard lock(mutex_);
    return responses_;
}

std::vector<std::string> Execution::intermediatesFrom(size_t index) const {
    std::lock_guard lock(mutex_);
    // An index at or past the end gives an empty list, so a reader that is up to date can ask
    // again with the same index.
    if (index >= intermediates_.size()) return {};
    return {intermediates_.begin() + static_cast<std::ptrdiff_t>(index), intermediates_.end()};
}

std::shared_ptr<Execution> Executions::add(const std::string& command) {
    auto execution = std::make_shared<Execution>(core::newUuid(), command);
    std::lock_guard lock(mutex_);
    byUuid_[execution->uuid()] = execution;
    return execution;
}

std::shared_ptr<Execution> Executions::find(const std::string& uuid) const {
    std::lock_guard lock(mutex_);
    const auto it = byUuid_.find(uuid);
    return it == byUuid_.end() ? nullptr : it->second;
}

}  // namespace sila
