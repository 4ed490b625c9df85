/*
 * Makes read-out records by arithmetic from a seed, so a test can build the same record twice and
 * compare. Both makers take the arrival time from the caller and derive the start time and the
 * date label from it.
 */
#include "support/sample_read_out.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace testing_support {

namespace {
// Formats in UTC, so the label does not depend on the zone of the machine running the tests.
std::string dateLabelFor(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S ", &parts);
    return text;
}
}  // namespace

core::ReadOut sampleReadOut(int seed, bool dual, std::chrono::system_clock::time_point arrived) {
    core::ReadOut r;
    r.measurementFilter = seed % 3 == 0 ? "405" : "450";
    r.referenceFilter = dual ? "620" : "";
    r.shaking = {seed % 2 ? "medium" : "", seed % 2 ? 5 : 0};
    r.arrived = arrived;
    r.started = arrived - std::chrono::seconds(41);
    r.utcOffsetSeconds = 3600;
    r.port = "ttyUSB0";
    r.stableName = "usb-FTDI_FT232R_USB_UART_A10KZ3-if00-port0";
    r.dateLabel = dateLabelFor(arrived);
    r.filterLabel = "Filter: " + r.measurementFilter;
    r.referenceLabel = dual ? "Reference: 620" : "";
    // The raw text has the length of a full reply, 1275 characters for dual and 670 for single,
    // but blanks where the counts would stand.
    r.raw = (dual ? "RDer00" : "RNer00") + std::string(dual ? 1268 : 663, ' ') + "\r";
    for (int i = 0; i < core::kWells; ++i) {
        core::WellReading& w = r.wells[static_cast<size_t>(i)];
        // Ranges from -200 to 3799. Seed 1, well 0 gives 131 - 200 = -69; with reference 17 the
        // value is -0.086.
        w.measurement = (seed * 131 + i * 97) % 4000 - 200;   // some below zero
        if (dual) w.reference = (seed * 17 + i * 13) % 900;
        w.value = (*w.measurement - (dual ? *w.reference : 0)) / 1000.0;
        char text[16];
        std::snprintf(text, sizeof text, "%6.3f", *w.value);
        w.text = text;
    }
    return r;
}

core::ReadOut failedReadOut(const std::string& raw, std::chrono::system_clock::time_point arrived) {
    core::ReadOut r;
    r.failed = true;
    r.measurementFilter = "450";
    r.shaking = {"high", 10};
    r.arrived = arrived;
    r.started = arrived - std::chrono::seconds(30);
    r.port = "ttyUSB1";
    r.dateLabel = dateLabelFor(arrived);
    r.raw = raw;
    return r;
}

}  // namespace testing_support
