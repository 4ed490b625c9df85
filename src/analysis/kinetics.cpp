/*
 * Derives growth and rate figures from a series of reads, for single wells and for groups of like
 * wells. seriesKinetics computes the blank mean of each read once, subtracts it from the wells'
 * values, and passes each resulting curve to kineticsOf. Groups are evaluated on their averaged
 * curve, not by averaging their wells' figures. The blank list runs parallel to the reads, so both
 * must come from the same series.
 */
#include "analysis/kinetics.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "analysis/reduction.h"
#include "series/slope.h"

namespace analysis {

namespace {

// The blank mean of each read, or nothing.
std::vector<std::optional<double>> blankMeans(const series::Series& series, const Layout& layout) {
    std::vector<std::optional<double>> out;
    out.reserve(series.size());
    for (const core::ReadOut& read : series.reads()) {
        double sum = 0;
        int n = 0;
        for (int w = 0; w < core::kWells; ++w)
            if (layout.wells[static_cast<size_t>(w)].type == WellType::Blank)
                if (const auto v = wellValue(read, w)) sum += *v, ++n;
        // One entry per read even without a blank value, so that indexes keep matching the reads;
        // users of the list then subtract 0.
        out.push_back(n > 0 ? std::optional<double>(sum / n) : std::nullopt);
    }
    return out;
}

std::vector<series::Point> corrected(const series::Series& series, const std::vector<std::optional<double>>& blanks,
                                     int well) {
    std::vector<series::Point> out;
    out.reserve(series.size());
    const auto& reads = series.reads();
    series::Point p;
    // Reads without a point for this well are skipped, so the result can be shorter than the
    // series.
    for (size_t i = 0; i < reads.size(); ++i)
        if (series::pointOf(reads[i], well, p)) out.push_back({p.elapsedSeconds, p.value - blanks[i].value_or(0.0)});
    return out;
}

}  // namespace

Kinetics kineticsOf(std::span<const series::Point> points, const KineticOptions& options) {
    Kinetics k;
    k.points = static_cast<int>(points.size());
    if (points.empty()) return k;
    const double y0 = points.front().value;

    const series::SlopeResult steepest = series::maxSlope(points, options.window);
    if (steepest.ok()) {
        // Slopes are per second: 0.0005 per second becomes 30 thousandths per minute.
        k.maxSlopeMilliPerMinute = steepest.slope * 1000.0 * 60.0;
        if (steepest.slope > 0) {
            double tm = 0, ym = 0;
            int n = 0;
            for (const auto& p : points)
                if (p.elapsedSeconds >= steepest.fromSeconds && p.elapsedSeconds <= steepest.toSeconds)
                    tm += p.elapsedSeconds, ym += p.value, ++n;
            tm /= n;
            ym /= n;
            // Follows the steepest tangent back to the first value. A window centred on 600 s and
            // 0.5, with slope 0.001 and a start of 0.1, gives 600 - 400 = 200 s, about 3.3
            // minutes.
            k.lagMinutes = (tm - (ym - y0) / steepest.slope) / 60.0;
        }
    }

    std::vector<series::Point> logs;
    logs.reserve(points.size());
    // Blank subtraction can leave values at or below zero, which have no logarithm.
    for (const auto& p : points)
        if (p.value > 0) logs.push_back({p.elapsedSeconds, std::log(p.value)});
    const series::SlopeResult growth = series::maxSlope(logs, options.window);
    if (growth.ok() && growth.slope > 0) {
        // A slope of 0.0002 per second in ln(value) gives 0.72 per hour and a doubling time of
        // about 58 minutes.
        k.growthRatePerHour = growth.slope * 3600.0;
        k.doublingMinutes = std::log(2.0) / growth.slope / 60.0;
    }

    const auto top = std::max_element(points.begin(), points.end(),
                                      [](const series::Point& a, const series::Point& b) { return a.value < b.value; });
    k.maxValue = top->value;
    const double half = y0 + (top->value - y0) / 2;
    // Only a curve that rises above its first value has a half-way crossing to look for.
    if (top->value > y0) {
        for (size_t i = 1; i < points.size(); ++i)
            if (points[i].value >= half) {
                const auto& a = points[i - 1];
                const auto& b = points[i];
                // Interpolates between the reads around the first crossing: from 0.4 at 600 s to
                // 0.8 at 1200 s, a half value of 0.5 falls at 750 s, or 12.5 minutes.
                const double t = b.value == a.value ? b.elapsedSeconds
                                                    : a.elapsedSeconds + (half - a.value) / (b.value - a.value) *
                                                                             (b.elapsedSeconds - a.elapsedSeconds);
                k.halfMaxMinutes = t / 60.0;
                break;
            }
    }

    if (points.size() >= 2) {
        double area = 0;
        // Trapezoids between neighbouring reads, so uneven intervals are weighted by their length.
        for (size_t i = 1; i < points.size(); ++i)
            area += (points[i].value + points[i - 1].value) / 2 * (points[i].elapsedSeconds - points[i - 1].elapsedSeconds);
        k.areaValueMinutes = area / 60.0;
    }
    return k;
}

std::vector<series::Point> correctedPoints(const series::Series& series, const Layout& layout, int well) {
    return corrected(series, blankMeans(series, layout), well);
}

SeriesKinetics seriesKinetics(const series::Series& series, const Layout& layout, const KineticOptions& options) {
    SeriesKinetics out;
    const auto blanks = blankMeans(series, layout);
    const bool all = layout.empty();
    std::array<std::vector<series::Point>, core::kWells> curves;
    for (int w = 0; w < core::kWells; ++w) {
        if (!all && layout.wells[static_cast<size_t>(w)].type == WellType::Empty) continue;
        curves[static_cast<size_t>(w)] = corrected(series, blanks, w);
        out.wells[static_cast<size_t>(w)] = kineticsOf(curves[static_cast<size_t>(w)], options);
    }
    if (all) return out;

    // Maps type and group key to a position in out.groups. A position stays valid when the vector
    // grows, where a pointer might not.
    std::map<std::pair<WellType, std::string>, size_t> index;
    for (int w = 0; w < core::kWells; ++w) {
        const WellRole& role = layout.wells[static_cast<size_t>(w)];
        if (role.type == WellType::Empty || role.type == WellType::Blank) continue;
        const auto key = std::make_pair(role.type, groupKey(layout, w));
        const auto [at, added] = index.emplace(key, out.groups.size());
        // Groups appear in the order of their first well; the same key under another type makes a
        // separate group.
        if (added) out.groups.push_back({key.second, role.type, {}, {}, {}});
        out.groups[at->second].wells.push_back(w);
    }
    const auto& reads = series.reads();
    for (GroupKinetics& group : out.groups) {
        for (size_t i = 0; i < reads.size(); ++i) {
            double sum = 0;
            int n = 0;
            for (int w : group.wells)
                if (const auto v = wellValue(reads[i], w)) sum += *v - blanks[i].value_or(0.0), ++n;
            // Averages whichever wells have a value in this read; a read with none adds no point
            // to the curve.
            if (n > 0) group.curve.push_back({reads[i].elapsedSeconds, sum / n});
        }
        group.kinetics = kineticsOf(group.curve, options);
    }
    return out;
}

}  // namespace analysis
