/*
 * Puts plates whose values are known through reduce() and compares what comes back: blank
 * correction, replicate statistics, the standard curve and the concentrations read off it. A test
 * fills a Layout with roles and a map or list with well values, readOf() turns the values into a
 * read, and reduce() takes both. For the curve tests the Elisa fixture computes its values from a
 * known four-parameter curve, so the fit has to give back the concentrations that went in. Its
 * members are public, so a test can spoil a well or drop standards before the reduction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/reduction.h"
#include "plates.h"
#include "protocol/decoding.h"
#include "support/readout_builder.h"

using namespace analysis;
using analysis_test::readOf;
using analysis_test::set;
using analysis_test::well;

namespace {

const double kA = 0.05, kB = 1.3, kC = 8.0, kD = 3.0;
// Rises from kA at x = 0 towards kD for large x. At x = kC the power is 1, so the value is the
// midpoint: 3.0 + (0.05 - 3.0) / 2 = 1.525.
double fourPL(double x) { return kD + (kA - kD) / (1 + std::pow(x / kC, kB)); }

// Blanks in A1, A2 (0.040); standards 0.5 … 64 in duplicate down columns 1
// and 2 of rows B…H and A3…; samples of known concentration.
struct Elisa {
    Layout layout;
    std::map<int, double> values;
    const double blank = 0.040;

    Elisa() {
        set(layout, "A1", WellType::Blank);
        set(layout, "A2", WellType::Blank);
        // The two differ but average to the 0.040 added to the other wells, so the correction
        // leaves the bare curve value.
        values[well("A1")] = 0.039;
        values[well("A2")] = 0.041;
        const double levels[] = {0.5, 1, 2, 4, 8, 16, 32, 64};
        for (int i = 0; i < 8; ++i)
            for (int rep = 0; rep < 2; ++rep) {
                // Zero-based row i and columns 2 and 3: S1 (0.5) lies in A3 and A4, S8 (64) in H3
                // and H4.
                const int w = core::wellIndex(i, 2 + rep);
                layout.wells[static_cast<size_t>(w)] = {WellType::Standard, "S" + std::to_string(i + 1), levels[i]};
                values[w] = fourPL(levels[i]) + blank;
            }
        sample("D5", "p1", 3.0);
        sample("D6", "p1", 3.0);
        sample("E5", "p2", 20.0);
        sample("E6", "p2", 20.0);
        sample("F5", "low", 0.1);   // below the lowest standard
        sample("F6", "high", 500);  // above the highest
        // Keyed by group name, so it applies to both p2 wells: the curve gives 20 and the result
        // is 20 x 10 = 200.
        layout.dilutions["p2"] = 10;
        set(layout, "G5", WellType::Control, "ctrl");
        values[well("G5")] = fourPL(6.0) + blank;
    }
    void sample(const char* name, const char* group, double concentration) {
        set(layout, name, WellType::Sample, group);
        values[well(name)] = fourPL(concentration) + blank;
    }
    // Built afresh from the map at each call, so a change to values made after construction
    // reaches the next read.
    core::ReadOut read() const {
        return readOf([this](int w) -> std::optional<double> {
            const auto v = values.find(w);
            return v == values.end() ? std::nullopt : std::optional<double>(v->second);
        });
    }
    // The reference points into r, which must outlive it. The first group of that name is taken,
    // whatever its type, so the names in this layout have to differ. A missing name throws, which
    // fails the test.
    const GroupResult& group(const Reduction& r, const std::string& name) const {
        for (const auto& g : r.groups)
            if (g.name == name) return g;
        throw std::runtime_error("no group " + name);
    }
};

}  // namespace

TEST(Blank, MeanOfTheBlankWellsTakenOffEveryWell) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, double>> blanks;   // blank wells and their values
        double sample;                                        // B1's value
        std::optional<double> mean;
        double corrected;
        bool below;
    };
    // For the mean of three, (0.1 + 0.2 + 0.3) / 3 = 0.2 and 0.5 - 0.2 = 0.3. A blank of -0.02
    // raises the sample to 0.52: the mean is subtracted whatever its sign. A result below zero is
    // kept, not clamped.
    const Case cases[] = {
        {"no blank wells: nothing taken off", {}, 0.5, std::nullopt, 0.5, false},
        {"one blank", {{"A1", 0.1}}, 0.5, 0.1, 0.4, false},
        {"mean of three", {{"A1", 0.1}, {"A2", 0.2}, {"A3", 0.3}}, 0.5, 0.2, 0.3, false},
        {"below the blank stays negative", {{"A1", 0.1}, {"A2", 0.1}}, 0.04, 0.1, -0.06, true},
        {"negative blank", {{"A1", -0.02}}, 0.5, -0.02, 0.52, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        std::map<int, double> values{{well("B1"), c.sample}};
        for (const auto& [name, v] : c.blanks) {
            set(layout, name, WellType::Blank);
            values[well(name)] = v;
        }
        set(layout, "B1", WellType::Sample, "s");
        const Reduction r = reduce(readOf([&](int w) -> std::optional<double> {
                                       return values.count(w) ? std::optional(values[w]) : std::nullopt;
                                   }),
                                   layout);
        EXPECT_EQ(r.blank.n, static_cast<int>(c.blanks.size()));
        ASSERT_EQ(r.blank.mean.has_value(), c.mean.has_value());
        if (c.mean) {
            EXPECT_NEAR(*r.blank.mean, *c.mean, 1e-12);
        }
        const WellResult& b1 = r.wells[static_cast<size_t>(well("B1"))];
        ASSERT_TRUE(b1.corrected);
        EXPECT_NEAR(*b1.corrected, c.corrected, 1e-12);
        EXPECT_EQ(b1.belowBlank, c.below);
        // The blanks start in A1, ahead of B1, so the last group is the sample's.
        const auto& flags = r.groups.back().flags;
        EXPECT_EQ(std::find(flags.begin(), flags.end(), "below blank") != flags.end(), c.below);
        // Wells the layout leaves empty are not corrected.
        EXPECT_FALSE(r.wells[static_cast<size_t>(well("H12"))].corrected);
    }
}

TEST(Blank, ADualReadIsCorrectedFromItsDifference) {
    // Decoded as the reader sends it: measurement and reference counts.
    testing_support::PlateFields fields;
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 8; ++r) {
            // A filler of 0.900 in wells the layout does not mention; counted as blanks, they
            // would pull the mean away from 0.150.
            fields.measured[c][r] = "1000";
            fields.reference[c][r] = "0100";
        }
    // The arrays are indexed column first, so [1][0] is A2 and [0][1] is B1. Counts are
    // thousandths: 0300 - 0200 = 100 gives 0.100.
    fields.measured[0][0] = "0300", fields.reference[0][0] = "0200";    // A1, blank: 0.100
    fields.measured[1][0] = "0500", fields.reference[1][0] = "0300";    // A2, blank: 0.200
    fields.measured[0][1] = "0900", fields.reference[0][1] = "0150";    // B1: 0.750
    // A negative reference adds to the difference: 100 - (-50) = 150, which the blank mean of
    // 0.150 brings to zero.
    fields.measured[1][1] = "0100", fields.reference[1][1] = "-0050";   // B2: 0.150
    const auto read = protocol::decodeDualReadout(testing_support::dualReadout(fields));
    ASSERT_TRUE(read);
    Layout layout;
    set(layout, "A1", WellType::Blank);
    set(layout, "A2", WellType::Blank);
    set(layout, "B1", WellType::Sample, "s");
    set(layout, "B2", WellType::Sample, "t");
    const Reduction r = reduce(*read, layout);
    ASSERT_TRUE(r.blank.mean);
    EXPECT_NEAR(*r.blank.mean, 0.150, 1e-12);
    EXPECT_NEAR(*r.wells[static_cast<size_t>(well("B1"))].corrected, 0.600, 1e-12);
    EXPECT_NEAR(*r.wells[static_cast<size_t>(well("B2"))].corrected, 0.0, 1e-12);
}

TEST(Blank, AFailedReadGivesNothing) {
    Elisa elisa;
    core::ReadOut read = elisa.read();
    // The well values stay in place, so only this flag can account for the missing results.
    read.failed = true;
    const Reduction r = reduce(read, elisa.layout);
    EXPECT_FALSE(r.blank.mean);
    EXPECT_FALSE(r.wells[static_cast<size_t>(well("D5"))].corrected);
    // The layout still has standards, so a curve is reported, but with ok false.
    ASSERT_TRUE(r.curve);
    EXPECT_FALSE(r.curve->ok);
}

TEST(Replicates, MeanSdCvAndTheFlagAboveTheLimit) {
    struct Case {
        const char* name;
        std::vector<double> values;
        double limit;
        double mean, sd;
        std::optional<double> cv;
        bool flagged;
    };
    // The sd divides by n - 1: for 1.0, 1.5, 2.0 the squared deviations sum to 0.5, 0.5 / 2 = 0.25
    // and the root is 0.5, so the cv is 100 x 0.5 / 1.5 = 33.3, flagged at a limit of 20 but not
    // at 40. A single well has no cv, and neither has a mean of zero, which cannot be divided by.
    const Case cases[] = {
        {"one well: no sd, no cv", {0.5}, 20, 0.5, 0, std::nullopt, false},
        {"tight duplicate", {1.0, 1.2}, 20, 1.1, 0.141421356, 12.8564869, false},
        {"loose triplicate", {1.0, 1.5, 2.0}, 20, 1.5, 0.5, 33.3333333, true},
        {"the same under a wider limit", {1.0, 1.5, 2.0}, 40, 1.5, 0.5, 33.3333333, false},
        {"just under the limit", {0.8, 1.2}, 28.3, 1.0, 0.282842712, 28.2842712, false},
        {"mean zero: no cv", {-0.1, 0.1}, 20, 0.0, 0.141421356, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        for (size_t i = 0; i < c.values.size(); ++i)
            layout.wells[i] = {WellType::Sample, "g", std::nullopt};
        const Reduction r = reduce(
            readOf([&](int w) -> std::optional<double> {
                return static_cast<size_t>(w) < c.values.size() ? std::optional(c.values[static_cast<size_t>(w)])
                                                               : std::nullopt;
            }),
            layout, {std::nullopt, c.limit});
        ASSERT_EQ(r.groups.size(), 1u);
        const GroupResult& g = r.groups[0];
        EXPECT_EQ(g.n, static_cast<int>(c.values.size()));
        EXPECT_NEAR(g.mean, c.mean, 1e-9);
        EXPECT_NEAR(g.sd, c.sd, 1e-8);
        ASSERT_EQ(g.cvPercent.has_value(), c.cv.has_value());
        if (c.cv) {
            EXPECT_NEAR(*g.cvPercent, *c.cv, 1e-6);
        }
        EXPECT_EQ(g.cvHigh, c.flagged);
        EXPECT_EQ(std::find(g.flags.begin(), g.flags.end(), "cv above limit") != g.flags.end(), c.flagged);
    }
}

TEST(Replicates, GroupsFollowNamesAndTypes) {
    Layout layout;
    set(layout, "A1", WellType::Sample, "x");
    set(layout, "H12", WellType::Sample, "x");
    set(layout, "A2", WellType::Control, "x");   // the same name, another type: its own group
    set(layout, "A3", WellType::Sample);         // no name: the well alone
    set(layout, "A4", WellType::Blank);          // unnamed blanks together
    set(layout, "B4", WellType::Blank);
    set(layout, "A5", WellType::Standard, "", 2.5);   // unnamed standards by concentration
    set(layout, "B5", WellType::Standard, "", 2.5);
    const Reduction r = reduce(readOf([](int) { return 1.0; }), layout);
    std::vector<std::pair<std::string, size_t>> groups;
    for (const auto& g : r.groups) groups.emplace_back(g.name, g.wells.size());
    // Groups come in the order of their first wells, A1, A2, A3, A4, A5, and H12 joins the group
    // begun by A1 however far apart the wells lie.
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, size_t>>{
                          {"x", 2}, {"x", 1}, {"A3", 1}, {"blank", 2}, {"standard 2.5", 2}}));
    EXPECT_EQ(r.groups[0].wells, (std::vector<int>{0, 95}));
    EXPECT_EQ(r.groups[1].type, WellType::Control);
}

TEST(Concentrations, ReadOffTheCurveTimesTheDilution) {
    Elisa elisa;
    const Reduction r = reduce(elisa.read(), elisa.layout);
    ASSERT_TRUE(r.curve);
    ASSERT_TRUE(r.curve->ok) << r.curve->failure;
    EXPECT_EQ(r.curve->model, CurveModel::FourPL);   // eight levels: 4PL by default
    // The values carry no noise, so the fit must recover the curve's own c almost exactly.
    EXPECT_NEAR(r.curve->parameter("c"), kC, 1e-6 * kC);
    struct Case {
        const char* group;
        Concentration::Kind kind;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"p1", Concentration::Kind::Value, 3.0, nullptr},
        {"p2", Concentration::Kind::Value, 200.0, nullptr},   // 20 on the curve, diluted 10-fold
        {"ctrl", Concentration::Kind::Value, 6.0, nullptr},
        {"low", Concentration::Kind::BelowRange, 0, "< lowest standard"},
        {"high", Concentration::Kind::AboveRange, 0, "> highest standard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const GroupResult& g = elisa.group(r, c.group);
        EXPECT_EQ(g.concentration.kind, c.kind);
        if (c.kind == Concentration::Kind::Value) {
            EXPECT_NEAR(g.concentration.value, c.value, 1e-5 * c.value);
        }
        if (c.text) {
            EXPECT_EQ(concentrationText(g.concentration), c.text);
            EXPECT_NE(std::find(g.flags.begin(), g.flags.end(), c.text), g.flags.end());
        }
        for (int w : g.wells) EXPECT_EQ(r.wells[static_cast<size_t>(w)].concentration.kind, c.kind);
    }
    for (int level = 1; level <= 8; ++level) {
        const GroupResult& s = elisa.group(r, "S" + std::to_string(level));
        ASSERT_TRUE(s.recoveryPercent) << s.name;
        // Recovery is the concentration read back as a percentage of the stated one; on a
        // noise-free curve it is 100.
        EXPECT_NEAR(*s.recoveryPercent, 100.0, 1e-4);
    }
}

TEST(Concentrations, NoneFromAFailedCurve) {
    Elisa elisa;
    // Keep only three standard levels and ask for a 4PL.
    for (auto& role : elisa.layout.wells)
        if (role.type == WellType::Standard && *role.concentration > 2) role = {};
    // The levels left are 0.5, 1 and 2, too few for four parameters. A model asked for is not
    // swapped for a simpler one: the curve fails.
    const Reduction r = reduce(elisa.read(), elisa.layout, {CurveModel::FourPL, 20});
    ASSERT_TRUE(r.curve);
    EXPECT_FALSE(r.curve->ok);
    const GroupResult& p1 = elisa.group(r, "p1");
    EXPECT_EQ(p1.concentration.kind, Concentration::Kind::None);
    EXPECT_NE(std::find(p1.flags.begin(), p1.flags.end(), "no curve"), p1.flags.end());
    // Three levels and no model asked for: a straight line.
    EXPECT_EQ(reduce(elisa.read(), elisa.layout).curve->model, CurveModel::Linear);
}

TEST(Concentrations, ABadStandardWellIsNamed) {
    Elisa elisa;
    // S4 is 4.0, which reads about 0.942 with the blank, so this makes about 4.71, above the
    // curve's upper limit of 3.0. D4 keeps its value.
    elisa.values[core::wellIndex(3, 2)] *= 5;   // D3, standard S4
    const Reduction r = reduce(elisa.read(), elisa.layout);
    ASSERT_TRUE(r.curve->ok) << r.curve->failure;
    const GroupResult& s4 = elisa.group(r, "S4");
    EXPECT_NE(std::find(s4.flags.begin(), s4.flags.end(), "outlier D3"), s4.flags.end());
    // One bad well may shift the fit slightly, so the tolerance is 1 percent here against 0.001
    // percent on clean data.
    EXPECT_NEAR(elisa.group(r, "p1").concentration.value, 3.0, 0.01 * 3.0);
}
