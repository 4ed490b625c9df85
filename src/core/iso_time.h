#pragma once
// The program's one way of writing a moment as ISO 8601 text, to the
// second and with the offset from UTC: "2024-03-05T14:07:09+01:00".
#include <chrono>
#include <string>

namespace core {

// The moment in the local time that is `utcOffsetSeconds` ahead of UTC.
std::string isoTime(std::chrono::system_clock::time_point at, int utcOffsetSeconds);

// This machine's offset from UTC at that moment (summer time included).
int localUtcOffsetSeconds(std::chrono::system_clock::time_point at);

// The moment in this machine's local time; "" for the zero time point.
std::string localIsoTime(std::chrono::system_clock::time_point at);

}  // namespace core
