/*
 * Feeds curves with known slope, lag, growth and area into the kinetics and expects those numbers
 * back. The first tests hand plain points to kineticsOf(); the last builds a whole series read by
 * read and goes through seriesKinetics(), which also involves the layout, the blanks and the
 * groups. Times go in as seconds and results come out per minute or per hour, so most expected
 * values contain a factor of 60 or 3600.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/kinetics.h"
#include "plates.h"

using namespace analysis;

namespace {

// Points every `step` seconds from 0 to `end`.
std::vector<series::Point> sampled(double end, double step, const std::function<double(double)>& f) {
    std::vector<series::Point> out;
    // The slack keeps the end point in when repeated adding overshoots it by a rounding error; 0
    // to 3000 in steps of 60 gives 51 points.
    for (double t = 0; t <= end + 1e-9; t += step) out.push_back({t, f(t)});
    return out;
}

// Flat at 0.1 until 600 s, rising 0.001 per second until 1800 s, then flat.
double ramp(double t) { return 0.1 + 0.001 * std::clamp(t - 600.0, 0.0, 1200.0); }

}  // namespace

TEST(Kinetics, ARampGivesItsSlopeLagHalfTimeAndArea) {
    const Kinetics k = kineticsOf(sampled(3000, 60, ramp), {5});
    EXPECT_EQ(k.points, 51);
    // 0.001 per second is 0.06 per minute, or 60 thousandths.
    EXPECT_NEAR(*k.maxSlopeMilliPerMinute, 60.0, 1e-9);
    EXPECT_NEAR(*k.lagMinutes, 10.0, 1e-9);
    EXPECT_NEAR(*k.maxValue, 1.3, 1e-12);
    EXPECT_NEAR(*k.halfMaxMinutes, 20.0, 1e-9);   // half-way from 0.1 to 1.3 at 1200 s
    // Floor 300, triangle 720 and the rectangle after the ramp 1440 make 2460 value-seconds, which
    // is 41 value-minutes.
    EXPECT_NEAR(*k.areaValueMinutes, (0.1 * 3000 + 0.5 * 1200 * 1.2 + 1.2 * 1200) / 60, 1e-9);
}

TEST(Kinetics, ExponentialGrowthGivesItsRateAndDoublingTime) {
    struct Case {
        double doublingMinutes;
        double step;
    };
    for (const Case& c : {Case{20, 60}, Case{45, 120}, Case{90, 300}}) {
        SCOPED_TRACE(c.doublingMinutes);
        // Doubling in 20 minutes means ln 2 / 1200 s, about 0.00058 per second or 2.08 per hour.
        const double mu = std::log(2.0) / (c.doublingMinutes * 60);
        const Kinetics k = kineticsOf(sampled(40 * c.step, c.step, [&](double t) { return 0.01 * std::exp(mu * t); }));
        EXPECT_NEAR(*k.growthRatePerHour, mu * 3600, 1e-9 * mu * 3600);
        EXPECT_NEAR(*k.doublingMinutes, c.doublingMinutes, 1e-9 * c.doublingMinutes);
    }
}

TEST(Kinetics, WhatCannotBeToldIsLeftOut) {
    struct Case {
        const char* name;
        std::vector<series::Point> points;
        // One growth flag stands for both the rate and the doubling time, which must be present or
        // absent together.
        bool slope, lag, growth, half, area;
    };
    // Four points are too few for a slope but enough for an area. The line from -0.5 to -0.44
    // rises, so it has slope, lag and half-time, yet no logarithm and hence no growth rate.
    const Case cases[] = {
        {"no points", {}, false, false, false, false, false},
        {"one point", {{0, 0.5}}, false, false, false, false, false},
        {"fewer points than the window", sampled(180, 60, ramp), false, false, false, false, true},
        {"falling: no lag, no growth", sampled(600, 60, [](double t) { return 1 - t / 1000; }), true, false, false,
         false, true},
        {"at or below zero: no growth rate", sampled(600, 60, [](double t) { return -0.5 + t / 10000; }), true, true,
         false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Kinetics k = kineticsOf(c.points);
        EXPECT_EQ(k.maxSlopeMilliPerMinute.has_value(), c.slope);
        EXPECT_EQ(k.lagMinutes.has_value(), c.lag);
        EXPECT_EQ(k.growthRatePerHour.has_value(), c.growth);
        EXPECT_EQ(k.doublingMinutes.has_value(), c.growth);
        EXPECT_EQ(k.halfMaxMinutes.has_value(), c.half);
        EXPECT_EQ(k.areaValueMinutes.has_value(), c.area);
    }
}

TEST(Kinetics, BlanksAreTakenOffCycleByCycle) {
    // The blank wells drift; the sample is the drift plus the ramp. A failed
    // read in the middle gives no point.
    analysis::Layout layout;
    analysis_test::set(layout, "A1", WellType::Blank);
    analysis_test::set(layout, "A2", WellType::Blank);
    analysis_test::set(layout, "B1", WellType::Sample, "s");
    analysis_test::set(layout, "B2", WellType::Sample, "s");
    series::Series s("series-1");
    for (int cycle = 1; cycle <= 51; ++cycle) {
        const double t = (cycle - 1) * 60.0;
        const double drift = 0.05 + 0.0002 * t;
        // The two blanks lie 0.01 either side of the drift and average to it, leaving ramp(t) for
        // B1 and ramp(t) + 0.02 for B2. Drift left in would add 12 to the expected slope of 60.
        core::ReadOut read = analysis_test::readOf([&](int w) -> std::optional<double> {
            if (w == 0) return drift - 0.01;
            if (w == 1) return drift + 0.01;
            if (w == core::wellIndex(1, 0)) return drift + ramp(t);
            if (w == core::wellIndex(1, 1)) return drift + ramp(t) + 0.02;
            return std::nullopt;
        });
        read.seriesId = "series-1";
        read.cycle = cycle;
        read.elapsedSeconds = t;
        // Cycle 30 falls at 1740 s, still on the ramp. append() has to accept the failed read, and
        // the 50 remaining points must keep their own times for the slope to stay at 60.
        read.failed = cycle == 30;
        ASSERT_TRUE(s.append(read));
    }
    const SeriesKinetics k = seriesKinetics(s, layout, {5});
    const auto& b1 = k.wells[static_cast<size_t>(core::wellIndex(1, 0))];
    ASSERT_TRUE(b1);
    EXPECT_EQ(b1->points, 50);
    EXPECT_NEAR(*b1->maxSlopeMilliPerMinute, 60.0, 1e-9);
    EXPECT_NEAR(*b1->lagMinutes, 10.0, 1e-9);
    EXPECT_FALSE(k.wells[static_cast<size_t>(core::wellIndex(7, 11))]);   // not in the layout
    ASSERT_EQ(k.groups.size(), 1u);   // blanks are not a group here
    EXPECT_EQ(k.groups[0].name, "s");
    EXPECT_EQ(k.groups[0].curve.size(), 50u);
    EXPECT_NEAR(k.groups[0].curve.front().value, 0.11, 1e-12);   // the mean of 0.1 and 0.12
    EXPECT_NEAR(*k.groups[0].kinetics.maxSlopeMilliPerMinute, 60.0, 1e-9);
}
