#pragma once
// One read of a plate: what the reader sent and what it means. Decoding
// makes it, a loaded result file makes one (values and labels only), and
// every view of a result (the grid, the result text, the clipboard, the
// print-out, the archive, the exports) renders or stores it.
#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "core/plate.h"

namespace core {

struct WellReading {
    std::optional<int> measurement;   // raw count as the reader sent it
    std::optional<int> reference;     // raw reference count (dual reads)
    std::optional<double> value;      // what the cell shows, as a number
    std::string text;                 // the six-character cell text
};

struct Shaking {
    std::string mode;   // "low", "medium", "high", "wide"; "" for none
    int seconds = 0;
    bool operator==(const Shaking&) const = default;
};

// A measurement repeated on a schedule: `count` reads, one every
// `intervalSeconds` from the start of the first (0: as fast as the reader
// allows), shaking before every read or only before the first.
struct Repeat {
    int count = 1;
    int intervalSeconds = 0;
    bool shakeEveryRead = false;
    bool operator==(const Repeat&) const = default;
};

struct ReadOut {
    enum class Source { Reader, File };
    Source source = Source::Reader;
    // A read-out that arrived but could not be decoded: only `raw` and the
    // run's settings are meaningful.
    bool failed = false;

    std::array<WellReading, kWells> wells{};   // in the well order

    std::string measurementFilter;   // wavelength text, e.g. "450"
    std::string referenceFilter;     // "" for a single-filter read
    Shaking shaking;

    std::chrono::system_clock::time_point started{};   // Start pressed
    std::chrono::system_clock::time_point arrived{};   // read-out received
    int utcOffsetSeconds = 0;                          // local offset at `arrived`

    std::string port;          // e.g. "ttyUSB0"
    std::string stableName;    // e.g. "usb-FTDI_FT232R-if00-port0", or ""
    std::string raw;           // the read-out reply as received

    // The three labels of the results window as shown:
    // "yyyy-MM-dd HH:mm:ss ", "Filter: 450", "Reference: 620".
    std::string dateLabel;
    std::string filterLabel;
    std::string referenceLabel;

    // Set by the archive: a UUID, and for a repeated read its series.
    std::string id;
    // The operator's note or plate name, as last kept in the archive.
    std::string note;
    std::string seriesId;
    int cycle = 0;                 // 1 … N within a series, 0 for a single read
    double elapsedSeconds = 0.0;   // since the series started
    double lateSeconds = 0.0;      // how far past its planned start the read began

    bool isDual() const { return !referenceFilter.empty(); }
    const WellReading& well(int row, int column) const { return wells[static_cast<size_t>(wellIndex(row, column))]; }
    WellReading& well(int row, int column) { return wells[static_cast<size_t>(wellIndex(row, column))]; }
};

}  // namespace core
