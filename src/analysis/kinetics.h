#pragma once
// Kinetic parameters of a series: per well and per group (the mean curve of
// its wells), from the values less the mean of the blank wells of the same
// cycle.
//   max slope        the steepest least-squares line through `window`
//                    consecutive points, in milli-units per minute (mOD/min)
//   lag              where the tangent at the steepest point meets the
//                    starting level (the first point), in minutes
//   growth rate      the steepest slope of ln(value) over `window` points
//                    (positive values only), per hour; doubling time ln 2 / rate
//   max value        the largest value, and the time the curve first reaches
//                    half-way from its starting level to it, in minutes
//   area             under the curve by the trapezoid rule, value × minutes
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/layout.h"
#include "series/series.h"

namespace analysis {

struct KineticOptions {
    int window = 5;   // points per slope run; fewer points than this give no slopes
};

struct Kinetics {
    int points = 0;
    std::optional<double> maxSlopeMilliPerMinute;
    std::optional<double> lagMinutes;
    std::optional<double> growthRatePerHour;
    std::optional<double> doublingMinutes;
    std::optional<double> maxValue;
    std::optional<double> halfMaxMinutes;
    std::optional<double> areaValueMinutes;
};

// `points` in time order (seconds, value).
Kinetics kineticsOf(std::span<const series::Point> points, const KineticOptions& options = {});

struct GroupKinetics {
    std::string name;
    WellType type = WellType::Sample;
    std::vector<int> wells;
    std::vector<series::Point> curve;   // per cycle the mean of the group's wells
    Kinetics kinetics;
};

struct SeriesKinetics {
    // Wells the layout uses (every well when the layout is empty).
    std::array<std::optional<Kinetics>, core::kWells> wells{};
    std::vector<GroupKinetics> groups;   // blanks left out
};

// A well's points less the cycle's blank mean (nothing taken off in a cycle
// without a blank value).
std::vector<series::Point> correctedPoints(const series::Series& series, const Layout& layout, int well);

SeriesKinetics seriesKinetics(const series::Series& series, const Layout& layout, const KineticOptions& options = {});

}  // namespace analysis
