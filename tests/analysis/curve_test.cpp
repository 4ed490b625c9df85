/*
 * Checks fitCurve() against data whose answer is known beforehand. Truth computes exact responses,
 * standards() turns them into a dilution series, and the tests compare the fitted parameters, or
 * the concentrations read back, with the numbers that went in. Where scatter is wanted it comes
 * from a sine of the point's index, so each run sees the same data. The remaining tests ask for
 * refusals: too few levels, a missing plateau, or a response outside the standards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/curve.h"

using namespace analysis;

namespace {

// Four values in braces leave g at 1, which turns the five-parameter formula into the
// four-parameter one.
struct Truth {
    double a, b, c, d, g = 1.0;
    // For positive b the response is a at x = 0 and nears d as x grows. With g = 1 it is half-way
    // at x = c: {0.05, 1.2, 10, 2.5} gives 1.275 at 10.
    double at(double x) const { return d + (a - d) / std::pow(1 + std::pow(x / c, b), g); }
};

// `levels` concentrations in steps of `step` from `first`, `replicates` each.
std::vector<StandardPoint> standards(const Truth& t, double first, double step, int levels, int replicates = 1) {
    // Replicates of one level lie next to each other, so point i belongs to level i / replicates.
    // First 1, step 3 and 4 levels give 1, 3, 9 and 27.
    std::vector<StandardPoint> out;
    double x = first;
    for (int i = 0; i < levels; ++i, x *= step)
        for (int r = 0; r < replicates; ++r) out.push_back({x, t.at(x)});
    return out;
}

// The tolerance is a fraction of the expected value: 1e-6 around 10 allows 1e-5. An expected value
// of zero would demand exact equality.
void expectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual, expected, tolerance * std::abs(expected)) << what;
}

}  // namespace

TEST(StandardCurve, ExactDataRecoversTheGeneratingParameters) {
    struct Case {
        const char* name;
        CurveModel model;
        Truth truth;
        double first, step;
        int levels;
    };
    const Case cases[] = {
        {"4PL rising", CurveModel::FourPL, {0.05, 1.2, 10, 2.5}, 0.3, 2, 8},
        {"4PL falling (competitive)", CurveModel::FourPL, {2.8, 0.8, 50, 0.1}, 0.5, 3, 8},
        {"4PL steep, with a zero standard", CurveModel::FourPL, {0.1, 2.5, 3, 3.5}, 0.4, 1.5, 9},
        {"5PL asymmetric below 1", CurveModel::FivePL, {0.05, 1.5, 8, 3.0, 0.6}, 0.05, 2, 12},
        {"5PL asymmetric above 1", CurveModel::FivePL, {0.2, 1.1, 20, 2.2, 2.0}, 0.1, 2.2, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto points = standards(c.truth, c.first, c.step, c.levels, 2);
        // The case's name switches this on: without "zero" in it the extra standard is not added.
        // Its response is a itself, the curve's value at concentration 0.
        if (std::string(c.name).find("zero") != std::string::npos) points.push_back({0.0, c.truth.a});
        const Curve curve = fitCurve(points, c.model);
        ASSERT_TRUE(curve.ok) << curve.failure;
        expectRelative(curve.parameter("a"), c.truth.a, 1e-6, "a");
        expectRelative(curve.parameter("b"), c.truth.b, 1e-6, "b");
        expectRelative(curve.parameter("c"), c.truth.c, 1e-6, "c");
        expectRelative(curve.parameter("d"), c.truth.d, 1e-6, "d");
        if (c.model == CurveModel::FivePL) expectRelative(curve.parameter("g"), c.truth.g, 1e-6, "g");
        EXPECT_NEAR(curve.rSquared, 1.0, 1e-12);
        for (double w : curve.weights) EXPECT_GT(w, 0.999);   // no standard taken for an outlier
    }
}

TEST(StandardCurve, ExactLineRecoversSlopeAndIntercept) {
    std::vector<StandardPoint> points;
    for (double x : {0.0, 1.0, 2.0, 4.0, 8.0}) points.push_back({x, 0.25 * x + 0.04});
    const Curve curve = fitCurve(points, CurveModel::Linear);
    ASSERT_TRUE(curve.ok) << curve.failure;
    EXPECT_NEAR(curve.parameter("slope"), 0.25, 1e-12);
    EXPECT_NEAR(curve.parameter("intercept"), 0.04, 1e-12);
    // A response of 0.79 belongs to 3, which lies between the standards 2 and 4, so the line has
    // to be inverted and not looked up.
    EXPECT_NEAR(*curve.concentration(0.25 * 3 + 0.04), 3.0, 1e-12);
}

TEST(StandardCurve, OneBadStandardDoesNotMoveTheCurve) {
    const Truth truth{0.08, 1.3, 12, 2.9};
    // 8 levels in duplicate, with a small deterministic scatter (±1.5 %).
    auto points = standards(truth, 0.5, 2.2, 8, 2);
    // The factor stays between 0.985 and 1.015. The scatter moves the fit a little off the truth,
    // which is why the spoiled curves are compared with the clean fit and not with Truth.
    for (size_t i = 0; i < points.size(); ++i) points[i].response *= 1.0 + 0.015 * std::sin(1.7 * static_cast<double>(i));
    const Curve clean = fitCurve(points, CurveModel::FourPL);
    ASSERT_TRUE(clean.ok) << clean.failure;
    // Each of the 16 points is spoiled in turn, so the ends of the curve, where few neighbours
    // hold it, are tried as well as the middle. Both results count: the midpoint stays within 5 %
    // and the bad point's weight falls below one half.
    for (size_t bad = 0; bad < points.size(); ++bad) {
        SCOPED_TRACE("standard " + std::to_string(bad) + " five times too high");
        auto spoiled = points;
        spoiled[bad].response *= 5;
        const Curve curve = fitCurve(spoiled, CurveModel::FourPL);
        ASSERT_TRUE(curve.ok) << curve.failure;
        EXPECT_LT(std::abs(curve.midpoint - clean.midpoint) / clean.midpoint, 0.05)
            << curve.midpoint << " against " << clean.midpoint;
        EXPECT_LT(curve.weights[bad], 0.5);
    }
}

TEST(StandardCurve, StandardsShortOfAPlateauAreAFailedCurve) {
    struct Case {
        const char* name;
        Truth truth;
        double first, step;
        int levels;
    };
    // Eight levels from 0.5 in steps of 1.6 end near 13.4, far short of midpoints at 100 and 200.
    // In the last case the first standard, at 50, already reads about 2.97 of the upper 3.0.
    const Case cases[] = {
        // The standards stop well below the midpoint: the upper plateau is never seen.
        {"no upper plateau, rising", {0.05, 1.2, 100, 3.0}, 0.5, 1.6, 8},
        {"no upper plateau, falling", {3.0, 1.0, 200, 0.1}, 0.5, 1.6, 8},
        // They begin far above it: no lower plateau either.
        {"no lower plateau", {0.05, 1.2, 1, 3.0}, 50, 1.5, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Curve curve = fitCurve(standards(c.truth, c.first, c.step, c.levels, 2), CurveModel::FourPL);
        EXPECT_FALSE(curve.ok);
        EXPECT_FALSE(curve.failure.empty());
        // Twice the first concentration lies inside the standards, so no value here is owed to the
        // failed fit and not to the range.
        EXPECT_FALSE(curve.concentration(c.truth.at(c.first * 2)));
    }
}

// Three replicates give the four-parameter case nine points, more than its parameters, and it must
// still be refused: distinct concentrations count, not wells. The reason is compared whole, so a
// change of its wording has to be made here too.
TEST(StandardCurve, TooFewLevelsForTheModel) {
    const Truth truth{0.05, 1.2, 10, 2.5};
    struct Case {
        CurveModel model;
        int levels;
        const char* reason;
    };
    const Case cases[] = {{CurveModel::Linear, 1, "linear needs at least 2 standard concentrations; the layout has 1"},
                          {CurveModel::FourPL, 3, "4pl needs at least 4 standard concentrations; the layout has 3"},
                          {CurveModel::FivePL, 4, "5pl needs at least 5 standard concentrations; the layout has 4"}};
    for (const Case& c : cases) {
        const Curve curve = fitCurve(standards(truth, 1, 3, c.levels, 3), c.model);
        EXPECT_FALSE(curve.ok);
        EXPECT_EQ(curve.failure, c.reason);
    }
}

TEST(StandardCurve, NeverExtrapolates) {
    struct Case {
        const char* name;
        Truth truth;
    };
    const Case cases[] = {{"rising", {0.05, 1.2, 10, 2.5}}, {"falling", {2.5, 1.2, 10, 0.05}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Standards from 1 to 100: the curve goes on beyond them on both sides.
        const Curve curve = fitCurve(standards(c.truth, 1, std::pow(100.0, 1.0 / 7), 8), CurveModel::FourPL);
        ASSERT_TRUE(curve.ok) << curve.failure;
        EXPECT_DOUBLE_EQ(curve.lowest, 1);
        EXPECT_NEAR(curve.highest, 100, 1e-9);
        // "above" speaks of the concentration, not the response. On the falling curve 1000 gives
        // about 0.06, less than any standard's response, and still has to count as above the
        // range.
        struct Probe {
            double x;
            bool inRange, above;
        };
        // The pairs 0.99 and 1.0001, 99.99 and 101 close in on the two ends of the standards from
        // both sides.
        for (const Probe& p : {Probe{0.5, false, false}, Probe{0.99, false, false}, Probe{1.0001, true, false},
                               Probe{50, true, false}, Probe{99.99, true, false}, Probe{101, false, true},
                               Probe{1000, false, true}}) {
            const double y = c.truth.at(p.x);
            const auto x = curve.concentration(y);
            EXPECT_EQ(x.has_value(), p.inRange) << p.x;
            if (x) EXPECT_NEAR(*x, p.x, 1e-6 * p.x);
            else EXPECT_EQ(curve.aboveRange(y), p.above) << p.x;
        }
        // Beyond both plateaus there is no number at all.
        EXPECT_FALSE(curve.concentration(c.truth.d + (c.truth.d - c.truth.a)));
        // NaN makes every ordering comparison false, so a range check that only looks for "too
        // low" or "too high" would let it pass.
        EXPECT_FALSE(curve.concentration(std::nan("")));
    }
}

TEST(StandardCurve, StandardErrorsCoverTheTruth) {
    const Truth truth{0.05, 1.2, 10, 2.5};
    auto points = standards(truth, 0.3, 2, 8, 3);
    // Scatter of about 1 % that does not repeat with the levels.
    for (size_t i = 0; i < points.size(); ++i) points[i].response *= 1.0 + 0.01 * std::sin(2.3 * static_cast<double>(i) + 0.4);
    const Curve curve = fitCurve(points, CurveModel::FourPL);
    ASSERT_TRUE(curve.ok) << curve.failure;
    // Matched to curve.parameters by position, so the fit has to list a, b, c, d in this order.
    const double want[] = {truth.a, truth.b, truth.c, truth.d};
    for (size_t i = 0; i < 4; ++i) {
        const CurveParameter& p = curve.parameters[i];
        SCOPED_TRACE(p.name);
        EXPECT_GT(p.error, 0);
        EXPECT_LT(p.error, 0.2 * std::abs(p.value));
        // The bounds work together: an error must be large enough for the truth to lie within four
        // of them, yet below a fifth of the value, so a huge error cannot pass by covering
        // everything.
        EXPECT_LT(std::abs(p.value - want[i]), 4 * p.error) << p.value << " ± " << p.error;
    }
    EXPECT_GT(curve.rSquared, 0.999);
    EXPECT_LT(curve.rSquared, 1.0);

    // As many standards as parameters: a curve, but nothing to judge its errors by.
    const Curve exact = fitCurve(standards(truth, 1, 3, 4), CurveModel::FourPL);
    ASSERT_TRUE(exact.ok) << exact.failure;
    // Four points and four parameters leave no residual degrees of freedom. The error must then be
    // NaN, since a zero would claim perfect certainty.
    for (const CurveParameter& p : exact.parameters) EXPECT_TRUE(std::isnan(p.error)) << p.name;
}
