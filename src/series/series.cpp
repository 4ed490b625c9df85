/*
 * Keeps a series' reads sorted by cycle, with one read per cycle, and works out a well's points
 * from them on each request.
 */
#include "series/series.h"

#include <algorithm>
#include <cmath>

namespace series {

// On false `point` is left as it was, so callers use it only after true.
bool pointOf(const core::ReadOut& read, int well, Point& point) {
    if (read.failed || well < 0 || well >= core::kWells) return false;
    const auto& value = read.wells[static_cast<std::size_t>(well)].value;
    if (!value || !std::isfinite(*value) || !std::isfinite(read.elapsedSeconds)) return false;
    point = {read.elapsedSeconds, *value};
    return true;
}

bool Series::append(const core::ReadOut& read) {
    if (id_.empty() && reads_.empty()) id_ = read.seriesId;
    if (read.seriesId != id_) return false;
    // Finds the first held cycle not below the new one: with 1, 2, 4 held, a read of cycle 3 goes
    // in before 4.
    const auto at = std::lower_bound(reads_.begin(), reads_.end(), read.cycle,
                                     [](const core::ReadOut& held, int cycle) { return held.cycle < cycle; });
    if (at != reads_.end() && at->cycle == read.cycle)
        *at = read;
    else
        reads_.insert(at, read);
    return true;
}

std::vector<Point> Series::points(int well) const {
    std::vector<Point> out;
    out.reserve(reads_.size());
    Point p;
    for (const auto& read : reads_)
        if (pointOf(read, well, p)) out.push_back(p);
    return out;
}

}  // namespace series
