#pragma once
// How reads reach the lab's server. Every read is written here first; when
// a server is set, the same transaction puts its UUID in the outbox. The
// sender takes the oldest items, has the server keep each by its UUID
// (an item the server already has is left as it is), and removes an item
// from the outbox only after the server has committed it. So a read is
// never lost (it stays in the outbox until the server has it) and never
// kept twice (sending it again after a crash between the server's commit
// and the removal changes nothing on the server).
#include <chrono>
#include <optional>

#include "storage/archive_fault.h"

namespace storage {

inline constexpr const char* kOutboxRead = "read";
inline constexpr const char* kOutboxNote = "note";   // item is the note change's UUID
inline constexpr const char* kOutboxLayout = "layout";   // item is the read's UUID: its layout now

// Items sent in one server transaction.
inline constexpr int kSendBatch = 50;

// The wait before the next try after `failures` failed tries in a row.
std::chrono::milliseconds retryDelay(int failures);

// Tells a server fault once: a fault is told when it is the first since
// the server last took reads, or of a different kind than the last told.
class FaultTeller {
public:
    // The fault to tell now, if any.
    std::optional<Fault> failed(const Fault& fault);
    // True when the server is back after a told fault.
    bool succeeded();

private:
    std::optional<FaultKind> told_;
};

}  // namespace storage
