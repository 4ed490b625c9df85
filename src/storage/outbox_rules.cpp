/*
 * Decides how long to wait after failed tries and when a server fault is worth telling.
 * FaultTeller remembers the last kind told until succeeded clears it.
 */
#include "storage/outbox_rules.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace storage {

std::chrono::milliseconds retryDelay(int failures) {
    static constexpr std::chrono::milliseconds steps[] = {std::chrono::seconds(2), std::chrono::seconds(5),
                                                          std::chrono::seconds(15), std::chrono::seconds(30),
                                                          std::chrono::seconds(60)};
    const int last = static_cast<int>(std::size(steps)) - 1;
    // One failure waits 2 seconds, three wait 15, five or more wait 60; zero or less counts as
    // one.
    return steps[std::clamp(failures - 1, 0, last)];
}

std::optional<Fault> FaultTeller::failed(const Fault& fault) {
    if (told_ && *told_ == fault.kind) return std::nullopt;
    told_ = fault.kind;
    return fault;
}

bool FaultTeller::succeeded() { return std::exchange(told_, std::nullopt).has_value(); }

}  // namespace storage
