#pragma once
// Reads to export: every well with its own value and raw counts, a time with
// an offset, and texts that need quoting.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/read_out.h"

namespace export_test {

// Measurement count 1000 + 10·i + n, reference 100 + i, value their
// difference in thousandths, negative on every seventh well.
inline core::ReadOut sampleRead(int n, bool dual = true) {
    core::ReadOut read;
    read.id = "0f8e2c1a-0000-4000-8000-00000000000" + std::to_string(n % 10);
    read.measurementFilter = "450";
    read.referenceFilter = dual ? "620" : "";
    read.shaking = {"medium", 10};
    using namespace std::chrono;
    read.arrived = sys_days{2024y / March / 5} + hours(13) + minutes(7) + seconds(9 + n);
    read.started = read.arrived - seconds(40);
    read.utcOffsetSeconds = 3600;
    for (int i = 0; i < core::kWells; ++i) {
        core::WellReading& well = read.wells[static_cast<size_t>(i)];
        const int measured = 1000 + 10 * i + n;
        const int reference = 100 + i;
        well.measurement = measured;
        if (dual) well.reference = reference;
        const int difference = (i % 7 == 3 ? -1 : 1) * (dual ? measured - reference : measured);
        well.value = difference / 1000.0;
        char text[16];
        std::snprintf(text, sizeof text, "%6.3f", *well.value);
        well.text = text;
    }
    read.dateLabel = "2024-03-05 14:07:" + std::to_string(9 + n) + " ";
    read.filterLabel = "Filter: 450";
    read.referenceLabel = dual ? "Reference: 620" : "";
    return read;
}

inline std::vector<core::ReadOut> sampleReads(int count) {
    std::vector<core::ReadOut> reads;
    for (int n = 0; n < count; ++n) reads.push_back(sampleRead(n, n % 2 == 0));
    return reads;
}

inline core::ReadOut failedRead() {
    core::ReadOut read = sampleRead(0);
    read.failed = true;
    for (auto& well : read.wells) well = {};
    read.raw = "garbled";
    return read;
}

}  // namespace export_test
