// The progress a client polls: from the estimates the reader's side gives.
#include "sila/execution.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(Execution, ProgressNeverGoesBackWhenTheEstimateGrows) {
    sila::Execution::Clock::time_point now{};
    sila::Execution run("id", "ReadPlate", [&] { return now; });
    run.start(10s);
    now += 5s;
    EXPECT_DOUBLE_EQ(run.snapshot().progress, 0.5);
    // The step takes longer than expected: the remaining time is told anew,
    // the progress already told stands until time catches up with it.
    run.expectRemaining(15s);
    EXPECT_DOUBLE_EQ(run.snapshot().progress, 0.5);
    EXPECT_EQ(run.snapshot().remaining, 15s);
    now += 15s;
    EXPECT_GT(run.snapshot().progress, 0.5);
    EXPECT_LT(run.snapshot().progress, 1.0);   // not before the end
    run.succeed("");
    EXPECT_DOUBLE_EQ(run.snapshot().progress, 1.0);
}
