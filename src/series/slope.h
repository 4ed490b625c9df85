#pragma once
// The maximum slope of a well's curve: the least-squares line through each
// run of `window` consecutive points (points a failed read or a missing value
// left out are skipped, so a run spans the gap), and the steepest rise of
// them (of equally steep runs, the earliest). Value units per second.
#include <array>
#include <span>

#include "core/plate.h"
#include "series/series.h"

namespace series {

inline constexpr int kMinSlopeWindow = 2;

enum class SlopeStatus {
    Ok,
    NotEnoughPoints,   // fewer points than the window, or none of its runs spans any time
    WindowTooSmall,    // a window under kMinSlopeWindow points
};

struct SlopeResult {
    SlopeStatus status = SlopeStatus::NotEnoughPoints;
    double slope = 0.0;         // value per second, when Ok
    double fromSeconds = 0.0;   // the run that gave it: first and last point's time
    double toSeconds = 0.0;
    int points = 0;             // points the well has
    bool ok() const { return status == SlopeStatus::Ok; }
};

// `points` in time order.
SlopeResult maxSlope(std::span<const Point> points, int window);

// Every well of the series, in the well order.
std::array<SlopeResult, core::kWells> maxSlopes(const Series& series, int window);

}  // namespace series
