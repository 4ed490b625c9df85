/*
 * Parses the repeat fields and computes when each read of a series is due. Due times count from
 * the series start, so one late read does not push back the later ones.
 */
#include "actions/series_schedule.h"

#include <charconv>

namespace actions {

namespace {
std::optional<int> readWhole(std::string_view text, int fallback) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return fallback;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int: "5x" is refused, and so is "+5", since
    // from_chars takes no plus sign.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

std::optional<core::Repeat> readRepeat(std::string_view count, std::string_view interval, bool shakeEveryRead) {
    const auto n = readWhole(count, 1);
    const auto t = readWhole(interval, 0);
    if (!n || !t || *n < 1 || *n > kMaxRepeatCount || *t < 0 || *t > kMaxRepeatIntervalSeconds) return std::nullopt;
    return core::Repeat{*n, *t, shakeEveryRead};
}

NextRead nextRead(std::chrono::steady_clock::time_point start, int k, std::chrono::seconds interval,
                  std::chrono::steady_clock::time_point now) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // With a 10 s interval, read 3 is due 30 s after the start: at 28.5 s the delay is 1500 ms, at
    // 31.2 s the lateness is 1200 ms.
    const auto due = start + k * interval;
    if (due >= now) return {std::chrono::ceil<milliseconds>(due - now), milliseconds(0)};
    return {milliseconds(0), duration_cast<milliseconds>(now - due)};
}

std::string cycleText(int cycle, int count) {
    return "cycle " + std::to_string(cycle) + " of " + std::to_string(count);
}

}  // namespace actions
