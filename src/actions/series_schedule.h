#pragma once
// When the reads of a series start, and how the set-up window's repeat
// fields are read.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/alerts.h"
#include "core/read_out.h"

namespace actions {

inline constexpr int kMaxRepeatCount = 1000;
inline constexpr int kMaxRepeatIntervalSeconds = 86400;

inline const ui::Alert kRepeatError{
    "Repeat error", "Please enter a number of reads from 1 to 1000 and an interval from 0 to 86400 seconds", {}};

// The repeat fields as typed; nothing when either is out of range. An empty
// count reads as 1, an empty interval as 0.
std::optional<core::Repeat> readRepeat(std::string_view count, std::string_view interval, bool shakeEveryRead);

struct NextRead {
    std::chrono::milliseconds delay{0};     // from now until the next read starts
    std::chrono::milliseconds lateness{0};  // how far past its start time it is
};

// Read k (0-based) of a series starts at start + k · interval on the steady
// clock; one that is due already starts at once and its lateness is kept.
// The delay is rounded up, so a timer set to it never starts a read early.
NextRead nextRead(std::chrono::steady_clock::time_point start, int k, std::chrono::seconds interval,
                  std::chrono::steady_clock::time_point now);

// "cycle 2 of 5"
std::string cycleText(int cycle, int count);

}  // namespace actions
