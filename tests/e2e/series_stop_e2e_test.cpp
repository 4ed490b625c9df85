// Stop in a series whose reads follow each other without a gap (interval
// 0): the dialogue spends nearly all its time in pauses, so the operator's
// click comes during one; it is taken before the next read starts
// and the series ends after the read under way.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/e2e_checks.h"

using namespace e2e;

namespace {

struct StopInput {
    const char* name;
    std::string request;   // what the operator does: queued as real input, through the test driver
};
void PrintTo(const StopInput& input, std::ostream* out) { *out << input.name; }

class SeriesStop : public ::testing::TestWithParam<StopInput> {};

long reads(const Simulator& sim) {
    const auto commands = sim.received();
    return std::count(commands.begin(), commands.end(), "MNaf405");
}

}  // namespace

TEST_P(SeriesStop, BackToBackSeriesEndsAfterTheReadUnderWay) {
    Scratch scratch;
    Simulator sim(scratch.path("reader"), {"--seed", "9"});
    ASSERT_TRUE(sim.started());
    Application app({{sim.link()}});
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0", 30s));
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app.request("set WaveLengthDropButton 405"), "ok");
    ASSERT_EQ(app.request("set ReferenceWLbutton ---"), "ok");
    ASSERT_EQ(app.request("set shakingMode ---"), "ok");
    ASSERT_EQ(app.request("set repeatCount 1000"), "ok");
    ASSERT_EQ(app.request("set repeatInterval 0"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    ASSERT_TRUE(sim.waitForCommand("MNaf405", 60s, 2));   // the second read is under way
    ASSERT_TRUE(app.waitForAnswer("state StopButton", "enabled=1 visible=1 checked=0"));

    const long before = reads(sim);
    ASSERT_EQ(app.request(GetParam().request, 30s), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0", 60s))
        << "the series did not stop; reads: " << reads(sim);
    // Taken before the next read starts, or at the latest the one after it.
    EXPECT_LE(reads(sim), before + 2);
    EXPECT_EQ(app.request("state StopButton").rfind("enabled=0", 0), 0u);
    EXPECT_TRUE(app.waitForAnswer("state seriesProgress", "enabled=1 visible=0 checked=0"));
    // The reader is left idle: every read ended with its "OD" (and the
    // plate carrier's before the first).
    EXPECT_TRUE(sim.waitForCommand("OD", 20s, static_cast<int>(reads(sim) + 1)));
    ASSERT_EQ(app.request("close window"), "ok");
    EXPECT_EQ(app.waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Operator, SeriesStop, ::testing::Values(StopInput{"Click", "press StopButton"}),
                         [](const auto& info) { return std::string(info.param.name); });
