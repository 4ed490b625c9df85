#include "series/slope.h"

#include <algorithm>
#include <cmath>

namespace series {

SlopeResult maxSlope(std::span<const Point> points, int window) {
    SlopeResult result;
    result.points = static_cast<int>(points.size());
    if (window < kMinSlopeWindow) {
        result.status = SlopeStatus::WindowTooSmall;
        return result;
    }
    const auto k = static_cast<std::size_t>(window);
    if (points.size() < k) return result;

    bool found = false;
    for (std::size_t start = 0; start + k <= points.size(); ++start) {
        const auto run = points.subspan(start, k);
        // Centred sums: exact enough for times in the thousands of seconds
        // and values near each other.
        double meanX = 0, meanY = 0;
        for (const auto& p : run) {
            meanX += p.elapsedSeconds;
            meanY += p.value;
        }
        meanX /= static_cast<double>(k);
        meanY /= static_cast<double>(k);
        double sxx = 0, sxy = 0;
        for (const auto& p : run) {
            const double dx = p.elapsedSeconds - meanX;
            sxx += dx * dx;
            sxy += dx * (p.value - meanY);
        }
        if (!(sxx > 0)) continue;   // every point at the same time
        const double slope = sxy / sxx;
        if (!std::isfinite(slope)) continue;
        // Runs as steep as the best so far, but for rounding, leave the
        // earliest one standing.
        if (!found || slope > result.slope + 1e-9 * std::max(std::abs(slope), std::abs(result.slope))) {
            found = true;
            result.slope = slope;
            result.fromSeconds = run.front().elapsedSeconds;
            result.toSeconds = run.back().elapsedSeconds;
        }
    }
    if (found) result.status = SlopeStatus::Ok;
    return result;
}

std::array<SlopeResult, core::kWells> maxSlopes(const Series& series, int window) {
    std::array<SlopeResult, core::kWells> out{};
    for (int w = 0; w < core::kWells; ++w) {
        const auto points = series.points(w);
        out[static_cast<std::size_t>(w)] = maxSlope(points, window);
    }
    return out;
}

}  // namespace series
