// The maximum slope: a table of curves and windows with the slope (and the
// run that gives it) worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "series/slope.h"
#include "series_fixture.h"

namespace {

using series::Point;
using series::SlopeStatus;

struct SlopeCase {
    const char* name;
    std::vector<Point> points;
    int window;
    SlopeStatus status;
    double slope;   // when Ok
    double from;
    double to;
};

std::vector<Point> line(double slope, double offset, int count, double step) {
    std::vector<Point> out;
    for (int i = 0; i < count; ++i) out.push_back({i * step, offset + slope * i * step});
    return out;
}

// 0.5·t with ±0.1 of noise alternating from +: over two points the steepest
// pair climbs 0.5 + 0.2; over four the run starting on a low point gives
// 0.5 + 0.2/5 (Σdx·noise = 0.2, Σdx² = 5).
std::vector<Point> noisy() {
    std::vector<Point> out;
    for (int i = 0; i < 8; ++i) out.push_back({double(i), 0.5 * i + (i % 2 == 0 ? 0.1 : -0.1)});
    return out;
}

// Flat, a rise of 1 a second over t = 3 … 5, flat again.
std::vector<Point> step() {
    return {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 2}, {6, 2}, {7, 2}};
}

const SlopeCase kCases[] = {
    {"linear, window 2", line(0.01, 0.1, 10, 30), 2, SlopeStatus::Ok, 0.01, 0, 30},
    {"linear, window of all points", line(0.01, 0.1, 10, 30), 10, SlopeStatus::Ok, 0.01, 0, 270},
    {"flat", line(0, 0.25, 6, 10), 3, SlopeStatus::Ok, 0, 0, 20},
    {"falling: the least steep fall", line(-0.02, 2, 5, 10), 3, SlopeStatus::Ok, -0.02, 0, 20},
    {"noisy, window 2", noisy(), 2, SlopeStatus::Ok, 0.7, 1, 2},
    {"noisy, window 4", noisy(), 4, SlopeStatus::Ok, 0.54, 1, 4},
    {"step, window 3: the rise", step(), 3, SlopeStatus::Ok, 1, 3, 5},
    {"step, window 2", step(), 2, SlopeStatus::Ok, 1, 3, 4},
    {"uneven times", {{0, 0}, {1, 1}, {10, 2}}, 3, SlopeStatus::Ok, (-1 * -3.6667 + 0 * -2.6667 + 1 * 6.3333) / 60.6667, 0, 10},
    {"too few points", line(0.01, 0, 2, 30), 3, SlopeStatus::NotEnoughPoints, 0, 0, 0},
    {"no points", {}, 2, SlopeStatus::NotEnoughPoints, 0, 0, 0},
    {"all at one time", {{5, 0.1}, {5, 0.2}, {5, 0.3}}, 2, SlopeStatus::NotEnoughPoints, 0, 0, 0},
    {"one time spread run among same-time runs", {{5, 0.1}, {5, 0.2}, {6, 0.4}}, 2, SlopeStatus::Ok, 0.2, 5, 6},
    {"window of one point", line(0.01, 0, 5, 30), 1, SlopeStatus::WindowTooSmall, 0, 0, 0},
    {"window of none", line(0.01, 0, 5, 30), 0, SlopeStatus::WindowTooSmall, 0, 0, 0},
};

class SlopeTable : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SlopeTable, GivesTheSteepestRunOfTheWindow) {
    const SlopeCase& c = GetParam();
    const auto result = series::maxSlope(c.points, c.window);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.points, static_cast<int>(c.points.size()));
    if (c.status != SlopeStatus::Ok) return;
    EXPECT_NEAR(result.slope, c.slope, 1e-4 * std::max(1.0, std::abs(c.slope)));
    EXPECT_DOUBLE_EQ(result.fromSeconds, c.from);
    EXPECT_DOUBLE_EQ(result.toSeconds, c.to);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlopeTable, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Hours of reads a second apart, values near 1 OD: the fit stays exact.
TEST(Slope, StaysExactFarFromTimeZero) {
    std::vector<Point> points;
    for (int i = 0; i < 20; ++i) points.push_back({36000.0 + i, 1.0 + 1e-5 * i});
    const auto result = series::maxSlope(points, 5);
    ASSERT_TRUE(result.ok());
    EXPECT_NEAR(result.slope, 1e-5, 1e-11);
}

// A failed read and a well without a value give no point: the run spans the
// gap instead of counting a zero there (that would give 3 / 10 s).
TEST(Slope, SkipsFailedReadsAndMissingValues) {
    using series_testing::makeRead;
    series::Series s("s1");
    const double values[] = {0, 1, 2, 3};
    for (int c = 1; c <= 4; ++c) {
        const double t = (c - 1) * 10.0;
        auto read = makeRead("s1", c, t, [&](int w) -> std::optional<double> {
            if (w == 1 && c == 2) return std::nullopt;   // A2 has no value in cycle 2
            return values[c - 1];
        });
        if (c == 3) {
            read.failed = true;   // nothing decoded; what the wells hold is not a value
            for (auto& well : read.wells) well.value = 0.0;
        }
        s.append(read);
    }
    const auto slopes = series::maxSlopes(s, 2);
    EXPECT_EQ(slopes[0].points, 3);
    EXPECT_NEAR(slopes[0].slope, 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(slopes[0].fromSeconds, 0);
    EXPECT_DOUBLE_EQ(slopes[0].toSeconds, 10);
    EXPECT_EQ(slopes[1].points, 2);   // cycles 1 and 4
    EXPECT_NEAR(slopes[1].slope, 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(slopes[1].toSeconds, 30);
    EXPECT_EQ(series::maxSlopes(s, 3)[1].status, SlopeStatus::NotEnoughPoints);
}

}  // namespace
