#include "series/viridis.h"

#include <cmath>

#include "exports/heat_scale.h"

namespace series {

// The slopes' heat map uses the one colour scale of the program.
Rgb viridis(double t) {
    const auto& scale = exports::viridis();
    const double clamped = t > 0 ? (t < 1 ? t : 1.0) : 0.0;
    const auto& c = scale[static_cast<size_t>(std::lround(clamped * (exports::kScaleSteps - 1)))];
    return {c.r, c.g, c.b};
}

}  // namespace series
