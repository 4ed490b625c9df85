/*
 * Checks the ISO time text with an offset given in seconds and with the offset of the zone set in
 * TZ.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "core/iso_time.h"

namespace {

using namespace std::chrono;

const system_clock::time_point kMorning = sys_days{2026y / March / 4} + hours(8);

TEST(IsoTime, CarriesTheOffsetToTheSecond) {
    EXPECT_EQ(core::isoTime(kMorning, 0), "2026-03-04T08:00:00+00:00");
    // 1999 ms is cut to one second, not rounded to two; 19800 seconds are 5 hours 30 minutes.
    EXPECT_EQ(core::isoTime(kMorning + milliseconds(1999), 19800), "2026-03-04T13:30:01+05:30");
    EXPECT_EQ(core::isoTime(kMorning, -9 * 3600 - 1800), "2026-03-03T22:30:00-09:30");
}

// The machine's own zone, with its summer time.
TEST(IsoTime, LocalTimeTakesTheZonesOffsetAtThatMoment) {
    const char* saved = std::getenv("TZ");
    // Copied at once, because the setenv() below may invalidate the pointer from getenv().
    const std::string was = saved ? saved : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const auto winter = sys_days{2026y / January / 10} + hours(10);
    const auto summer = sys_days{2026y / July / 10} + hours(10);
    EXPECT_EQ(core::localIsoTime(winter), "2026-01-10T11:00:00+01:00");
    EXPECT_EQ(core::localIsoTime(summer), "2026-07-10T12:00:00+02:00");
    EXPECT_EQ(core::localIsoTime(system_clock::time_point{}), "");
    if (saved) setenv("TZ", was.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}  // namespace
