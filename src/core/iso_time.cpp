/*
 * Formats a time point as ISO 8601 text with its UTC offset; the local variant asks the system for
 * the offset valid at that same moment and hands both to the general formatter.
 */
#include "core/iso_time.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace core {

std::string isoTime(std::chrono::system_clock::time_point at, int utcOffsetSeconds) {
    using namespace std::chrono;
    // The offset is added before the split into day and time, so the calendar date shifts as well:
    // 23:30 UTC with 3600 becomes 00:30 of the next day.
    const auto local = floor<seconds>(at) + seconds(utcOffsetSeconds);
    const auto day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss time(local - day);
    // The sign is printed separately, so -12600 gives '-', 12600 / 3600 = 3 and 12600 % 3600 / 60
    // = 30: "-03:30".
    const int offset = std::abs(utcOffsetSeconds);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), utcOffsetSeconds < 0 ? '-' : '+', offset / 3600,
                  offset % 3600 / 60);
    return buffer;
}

int localUtcOffsetSeconds(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

std::string localIsoTime(std::chrono::system_clock::time_point at) {
    if (at == std::chrono::system_clock::time_point{}) return {};
    return isoTime(at, localUtcOffsetSeconds(at));
}

}  // namespace core
