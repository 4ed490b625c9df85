#pragma once
// The viridis colour scale (perceptually even, readable in grey and by most
// colour-blind readers), for the heat map of the slopes.
namespace series {

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// t in [0, 1] (clamped): dark violet at 0, yellow at 1.
Rgb viridis(double t);

}  // namespace series
