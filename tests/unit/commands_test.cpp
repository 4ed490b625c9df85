/*
 * Checks the exact text of the commands sent to the reader, and which alert, if any, a reply
 * buffer with a fault code leads to. Both sides are plain functions, so no port or controller is
 * needed.
 */
#include <gtest/gtest.h>

#include "protocol/commands.h"

using namespace protocol;

TEST(Commands, Compositions) {
    EXPECT_EQ(filterQuery(1), "RLsf1");
    EXPECT_EQ(filterQuery(6), "RLsf6");
    EXPECT_EQ(shakingCommand("005", "2"), "SPcy005in2");
    EXPECT_EQ(shakingCommand("030", "2"), "SPcy030in2");
    // An empty mode leaves the digit after "in" off.
    EXPECT_EQ(shakingCommand("060", ""), "SPcy060in");
    EXPECT_EQ(singleMeasurement("450"), "MNaf450");
    EXPECT_EQ(dualMeasurement("450", "620"), "MDaf450bf620");
    // Positions count from 0 in this command but from 1 in the filter query.
    EXPECT_EQ(positionCommand(1), "XSxy0");
    EXPECT_EQ(positionCommand(6), "XSxy5");
}

TEST(FaultAlert, CodesInOrderFirstMatchWins) {
    // The order of the code tests decides, not the place in the buffer: er42 wins although er94
    // stands before it. A fault with no text of its own shows the buffer as the message.
    const struct { const char* buffer; const char* message; const char* informative; } cases[] = {
        {"YIer42\r", "Error 42", "Motor position lost.\rRecalibrating..."},
        {"SPer75\r", "Error 75", "Shaking aborted"},
        {"YIer94\r", "Error 94", "Init failed.\rTransport blocked?\rRecalibrating..."},
        {"YIer94\rSPer42\r", "Error 42", "Motor position lost.\rRecalibrating..."},
        {"MNer03\r", "MNer03\r", "Reader is recalibrating.."},
    };
    for (const auto& c : cases) {
        const auto alert = faultAlert(c.buffer);
        ASSERT_TRUE(alert) << c.buffer;
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->informative, c.informative);
        EXPECT_TRUE(alert->buttons.empty());
    }
    EXPECT_FALSE(faultAlert("RSer18\r"));
    EXPECT_FALSE(faultAlert("YIer42 RSer18\r")) << "er18 is tested first";
}

TEST(FaultAlert, LongBufferIsCutForTheDialog) {
    const std::string flood(5000, 'x');
    const auto alert = faultAlert(flood + "\r");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, std::string(200, 'x') + "\u2026");
}
