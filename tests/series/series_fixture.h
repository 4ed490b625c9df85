#pragma once
// Reads of a kinetic series as the archive hands them over, and reading
// exported files back through Python's own readers.
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/read_out.h"
#include "series/series.h"

namespace series_testing {

// 2026-03-04 08:00:00 UTC; the reads are stamped at +01:00.
inline const std::chrono::system_clock::time_point kSeriesStart =
    std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours(8);

using WellValue = std::function<std::optional<double>(int well)>;

// Cycle `cycle` of series `id`, `elapsed` seconds in: each well's value, its
// raw count (value × 1000) and a reference count of 100 + well.
inline core::ReadOut makeRead(const std::string& id, int cycle, double elapsed, const WellValue& value) {
    core::ReadOut read;
    read.seriesId = id;
    read.cycle = cycle;
    read.elapsedSeconds = elapsed;
    read.measurementFilter = "450";
    read.referenceFilter = "620";
    read.arrived = kSeriesStart + std::chrono::milliseconds(static_cast<long long>(std::llround(elapsed * 1000)));
    read.started = kSeriesStart;
    read.utcOffsetSeconds = 3600;
    for (int w = 0; w < core::kWells; ++w) {
        auto& well = read.wells[static_cast<size_t>(w)];
        well.value = value(w);
        if (well.value) {
            well.measurement = static_cast<int>(std::lround(*well.value * 1000));
            well.reference = 100 + w;
        }
    }
    return read;
}

// Well w rises linearly by 0.001·(w + 1) a second from 0.1; reads every 30 s.
inline double linearValue(int well, double elapsed) { return 0.1 + 0.001 * (well + 1) * elapsed; }

inline series::Series linearSeries(const std::string& id, int cycles, double interval = 30) {
    series::Series s(id);
    for (int c = 1; c <= cycles; ++c) {
        const double t = (c - 1) * interval;
        s.append(makeRead(id, c, t, [t](int w) { return linearValue(w, t); }));
    }
    return s;
}

// Runs Debian's python3 (not whichever one the PATH finds first: the
// readers it brings are the ones the project installs) with `script` and
// `args`; the script prints JSON. Null document and a test failure on error.
QJsonDocument runPython(const QString& script, const QStringList& args);

}  // namespace series_testing
