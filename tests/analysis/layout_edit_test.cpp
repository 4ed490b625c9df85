// The layout editor's changes as plain functions: painting keeps or drops a
// concentration as the type asks, renaming a group carries its dilution and
// never merges two groups.
#include <gtest/gtest.h>

#include "analysis/layout_series.h"
#include "plates.h"

namespace analysis_test {
namespace {

using analysis::WellType;

TEST(LayoutEdit, PaintingKeepsAStandardsConcentrationOnlyForStandards) {
    analysis::Layout layout;
    set(layout, "A1", WellType::Standard, "S1", 100.0);
    // A standard painted without a concentration keeps the one it had.
    layout = analysis::paintWells(layout, {well("A1")}, {WellType::Standard, "S9", {}});
    EXPECT_EQ(layout.wells[static_cast<size_t>(well("A1"))].concentration, 100.0);
    EXPECT_EQ(layout.wells[static_cast<size_t>(well("A1"))].group, "S9");
    // Another type drops it; empty drops the group too.
    layout = analysis::paintWells(layout, {well("A1")}, {WellType::Sample, "P", 5.0});
    EXPECT_FALSE(layout.wells[static_cast<size_t>(well("A1"))].concentration);
    layout = analysis::paintWells(layout, {well("A1"), -1, core::kWells}, {WellType::Empty, "P", {}});
    EXPECT_EQ(layout.wells[static_cast<size_t>(well("A1"))], analysis::WellRole{});
}

TEST(LayoutEdit, SeriesWellsStopAtThePlatesEdge) {
    struct Case {
        const char* start;
        analysis::StandardSeries series;
        size_t levels;
        std::vector<int> last;
    };
    const Case cases[] = {
        {"A1", {1000, 2, 8, 2, true, "S"}, 8, {well("H1"), well("H2")}},
        {"A11", {1000, 2, 8, 3, true, "S"}, 8, {well("H11"), well("H12")}},   // third replicate off the side
        {"G1", {1000, 2, 3, 1, true, "S"}, 2, {well("H1")}},
        {"A10", {1000, 2, 5, 2, false, "S"}, 3, {well("A12"), well("B12")}},
        {"A1", {1000, 0, 5, 2, true, "S"}, 0, {}},                             // no factor, no series
    };
    for (const Case& c : cases) {
        const auto levels = analysis::seriesWells(well(c.start), c.series);
        ASSERT_EQ(levels.size(), c.levels) << c.start;
        if (!levels.empty()) EXPECT_EQ(levels.back(), c.last) << c.start;
    }
}

TEST(LayoutEdit, RenamingAGroupCarriesItsDilutionAndNeverMergesTwo) {
    analysis::Layout layout;
    set(layout, "A1", WellType::Sample, "P1");
    set(layout, "A2", WellType::Sample, "P1");
    set(layout, "B1", WellType::Sample, "P2");
    layout.dilutions["P1"] = 5;
    EXPECT_FALSE(analysis::renameGroup(layout, "P1", "P2"));
    EXPECT_FALSE(analysis::renameGroup(layout, "none", "P3"));
    ASSERT_TRUE(analysis::renameGroup(layout, "P1", "serum"));
    EXPECT_EQ(layout.wells[static_cast<size_t>(well("A2"))].group, "serum");
    EXPECT_EQ(layout.dilution("serum"), 5);
    EXPECT_EQ(layout.dilutions.count("P1"), 0u);
}

}  // namespace
}  // namespace analysis_test
