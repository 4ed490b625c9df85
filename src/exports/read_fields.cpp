/*
 * Formats single fields of a read as text: numbers, times, names and the reason for a refusal.
 * Dates come from the arrival time when there is one and otherwise from the date label, and file
 * names and messages share that choice through when(). Numbers go through std::to_chars, which
 * ignores the locale.
 */
#include "exports/read_fields.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/iso_time.h"

namespace exports {

namespace {

struct Civil {
    int year, month, day, hour, minute, second;
};

Civil civil(std::chrono::sys_seconds local) {
    using namespace std::chrono;
    // Rounding down rather than towards zero keeps the time of day from going negative for moments
    // before 1970.
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss time{local - day};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

// A default time point, the clock's epoch, stands for "no arrival time".
bool hasArrival(const core::ReadOut& read) { return read.arrived != std::chrono::system_clock::time_point{}; }

Civil localArrival(const core::ReadOut& read) {
    using namespace std::chrono;
    // Fractions are dropped and the offset added before the split into fields: 13:07:09.8 UTC with
    // an offset of 3600 gives 14:07:09, and the date moves along when midnight is crossed.
    return civil(floor<seconds>(read.arrived) + seconds(read.utcOffsetSeconds));
}

// "yyyy-MM-dd HH:mm:ss" at the start of the date label.
std::optional<Civil> fromDateLabel(const std::string& label) {
    Civil c{};
    char tail = 0;
    // Six numbers are needed; the seventh conversion merely picks up a following character, so
    // text after the seconds is accepted. "2024-03-05 14:07" yields five and gives nothing.
    if (std::sscanf(label.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &c.year, &c.month, &c.day, &c.hour, &c.minute,
                    &c.second, &tail) < 6)
        return std::nullopt;
    return c;
}

std::optional<Civil> when(const core::ReadOut& read) {
    if (hasArrival(read)) return localArrival(read);
    return fromDateLabel(read.dateLabel);
}

}  // namespace

std::optional<std::string> refusal(const core::ReadOut& read) {
    if (!read.failed) return std::nullopt;
    return "The read-out of " + readName(read) + " could not be decoded: it holds no values to export.";
}

std::string numberText(double value) {
    if (!std::isfinite(value)) return {};
    char buffer[32];
    // Without a format argument to_chars gives the shortest text that reads back the same, at most
    // 24 characters for a double. It writes no terminator, hence the string built from the range.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string numberText(int value) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string isoTime(const core::ReadOut& read) {
    if (hasArrival(read)) return core::isoTime(read.arrived, read.utcOffsetSeconds);
    const auto c = fromDateLabel(read.dateLabel);
    if (!c) return {};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", c->year, c->month, c->day, c->hour,
                  c->minute, c->second);
    return buffer;
}

std::string secondsText(double seconds) {
    char buf[32];
    // Rounds to three decimals and pads with zeros: 12.3456 gives "12.346", 0.5 gives "0.500".
    const auto end = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 3).ptr;
    return std::string(buf, end);
}

std::string suggestedName(const core::ReadOut& read, const std::string& extension) {
    const auto c = when(read);
    if (!c) return "Measurement" + extension;
    char buffer[48];
    // Hyphens in the time, since a colon is not allowed in Windows file names.
    std::snprintf(buffer, sizeof buffer, "Measurement %04d-%02d-%02d %02d-%02d-%02d", c->year, c->month, c->day,
                  c->hour, c->minute, c->second);
    return buffer + extension;
}

std::string shakingText(const core::Shaking& shaking) {
    if (shaking.mode.empty() || shaking.seconds <= 0) return "none";
    return shaking.mode + ", " + std::to_string(shaking.seconds) + " s";
}

std::string readName(const core::ReadOut& read) {
    // Falls back from date to id to a fixed phrase, so refusal() always has something to name.
    if (const auto c = when(read)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c->year, c->month, c->day, c->hour,
                      c->minute, c->second);
        return buffer;
    }
    if (!read.id.empty()) return read.id;
    return "this read";
}

}  // namespace exports
