#pragma once
// The heat map's colour scale: viridis (perceptually uniform, readable with
// the common colour-vision deficiencies and in grey), from the lowest value
// of a read (dark blue-violet) to the highest (yellow), with the text colour
// that reads best on each colour.
#include <array>
#include <cstdint>
#include <optional>

#include "core/read_out.h"

namespace exports {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr int kScaleSteps = 256;
const std::array<Rgb, kScaleSteps>& viridis();

// Dark text on light colours, light text on dark ones: whichever of black
// and white has the higher contrast ratio with `background`.
Rgb textColourOn(Rgb background);
// WCAG relative luminance, 0 … 1.
double relativeLuminance(Rgb colour);
double contrastRatio(Rgb a, Rgb b);

class HeatScale {
public:
    HeatScale(double minimum, double maximum) : min_(minimum), max_(maximum) {}
    // Over the finite values of the read; nothing when it has none.
    static std::optional<HeatScale> of(const core::ReadOut& read);

    double minimum() const { return min_; }
    double maximum() const { return max_; }
    // 0 at the minimum, 1 at the maximum, clamped; 0.5 when all values are equal.
    double position(double value) const;
    Rgb colour(double value) const;
    Rgb textColour(double value) const { return textColourOn(colour(value)); }
    static Rgb colourAt(double position);

private:
    double min_;
    double max_;
};

}  // namespace exports
