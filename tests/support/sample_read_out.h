#pragma once
// Read-out records as decoding makes them, for the archive's tests and
// benchmarks: every field set, 96 raw counts that differ by `seed`.
#include <chrono>

#include "core/read_out.h"

namespace testing_support {

core::ReadOut sampleReadOut(int seed, bool dual = true,
                            std::chrono::system_clock::time_point arrived = std::chrono::system_clock::time_point(
                                std::chrono::seconds(1766000000)));

// A read-out that arrived but could not be decoded.
core::ReadOut failedReadOut(const std::string& raw, std::chrono::system_clock::time_point arrived);

}  // namespace testing_support
