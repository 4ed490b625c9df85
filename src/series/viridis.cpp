#include "series/viridis.h"

#include <cmath>

namespace series {

Rgb viridis(double t) {
    // The scale at 0, 0.1, … 1; linear in between.
    static constexpr Rgb kStops[] = {{0x44, 0x01, 0x54}, {0x48, 0x24, 0x75}, {0x41, 0x44, 0x87}, {0x35, 0x5f, 0x8d},
                                     {0x2a, 0x78, 0x8e}, {0x21, 0x91, 0x8c}, {0x22, 0xa8, 0x84}, {0x44, 0xbf, 0x70},
                                     {0x7a, 0xd1, 0x51}, {0xbd, 0xdf, 0x26}, {0xfd, 0xe7, 0x25}};
    if (!(t > 0)) return kStops[0];
    if (t >= 1) return kStops[10];
    const double at = t * 10;
    const int i = static_cast<int>(std::floor(at));
    const double f = at - i;
    const Rgb& a = kStops[i];
    const Rgb& b = kStops[i + 1];
    const auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
    return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

}  // namespace series
