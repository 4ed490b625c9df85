// The series record: reads kept in cycle order whatever order they come in,
// a cycle sent again replaces the first, reads of another series refused.
#include <gtest/gtest.h>

#include "series_fixture.h"

namespace {

using series_testing::makeRead;

std::vector<int> cycles(const series::Series& s) {
    std::vector<int> out;
    for (const auto& r : s.reads()) out.push_back(r.cycle);
    return out;
}

TEST(Series, KeepsCycleOrderAndReplacesARepeatedCycle) {
    series::Series s;
    const auto value = [](double v) { return [v](int) -> std::optional<double> { return v; }; };
    ASSERT_TRUE(s.append(makeRead("kin-1", 2, 30, value(0.2))));
    EXPECT_EQ(s.id(), "kin-1");   // taken from the first read
    ASSERT_TRUE(s.append(makeRead("kin-1", 1, 0, value(0.1))));
    ASSERT_TRUE(s.append(makeRead("kin-1", 3, 60, value(0.3))));
    ASSERT_TRUE(s.append(makeRead("kin-1", 2, 31, value(0.25))));
    EXPECT_EQ(cycles(s), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.points(95), (std::vector<series::Point>{{0, 0.1}, {31, 0.25}, {60, 0.3}}));

    EXPECT_FALSE(s.append(makeRead("kin-2", 4, 90, value(0.4))));
    EXPECT_EQ(s.size(), 3u);
}

TEST(Series, ReadsWithoutAFiniteValueGiveNoPoint) {
    series::Series s("k");
    s.append(makeRead("k", 1, 0, [](int w) -> std::optional<double> { return w == 0 ? std::optional<double>() : 1.0; }));
    s.append(makeRead("k", 2, 10, [](int) -> std::optional<double> { return std::nan(""); }));
    auto failed = makeRead("k", 3, 20, [](int) -> std::optional<double> { return 3.0; });
    failed.failed = true;
    s.append(failed);
    s.append(makeRead("k", 4, 30, [](int) -> std::optional<double> { return 4.0; }));
    EXPECT_EQ(s.points(0), (std::vector<series::Point>{{30, 4}}));
    EXPECT_EQ(s.points(1), (std::vector<series::Point>{{0, 1}, {30, 4}}));
    EXPECT_EQ(s.size(), 4u);   // the failed read is kept
}

}  // namespace
