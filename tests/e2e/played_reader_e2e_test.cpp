// The test plays the reader on a pseudo-terminal, byte for byte: replies
// that come together or cut anywhere, a fault reply followed by line noise,
// and a reader that goes while an alert is open, against the real program.
#include <csignal>

#include "e2e/played_reader.h"

namespace fault_tour {
namespace {

const std::string kSixReplies =
    "RLer00sf1wl405\rRLer00sf2wl450\rRLer00sf3wl492\rRLer00sf4wl620\rRLer00sf5wl340\rRLer00sf6wl   \r";

// Each piece holds more than one reply and ends inside one.
TEST_F(PlayedReader, FilterRepliesThatComeTogetherFillEveryPosition) {
    ASSERT_NO_FATAL_FAILURE(answerFilters({kSixReplies.substr(0, 25), kSixReplies.substr(25, 40), kSixReplies.substr(65)}));
    const std::pair<const char*, const char*> titles[] = {{"WL1button", "405nm"}, {"WL2button", "450nm"},
                                                          {"WL3button", "492nm"}, {"WL4button", "620nm"},
                                                          {"WL5button", "340nm"}, {"WL6button", "-"}};
    ASSERT_TRUE(program().waitForAnswer("text WL6button", "-", patience(10s))) << consoleTail();
    for (const auto& [button, title] : titles) EXPECT_EQ(text(button), title) << button;
    EXPECT_EQ(program().request("items WaveLengthDropButton"), "405\t450\t492\t620\t340");
}

// "YIer42" and then half a megabyte without a carriage return, all within
// the pause after "YI": the fault's alert, not a reader that stopped answering.
TEST_F(PlayedReader, AFaultReplyFollowedByLineNoiseRaisesItsAlert) {
    ASSERT_NO_FATAL_FAILURE(answerFilters({kSixReplies}));
    ASSERT_EQ(program().request("click MeasureButton"), "ok");
    ASSERT_TRUE(program().waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0", patience(20s)));
    ASSERT_EQ(program().request("click Doit"), "ok");
    ASSERT_TRUE(waitForText("YI\r"));
    std::string bytes = "YIer42\r";
    while (bytes.size() < 512 * 1024) bytes += "0123456789abcdef";
    ASSERT_TRUE(reader.write(bytes));
    const ShownAlert alert = openAlert();
    EXPECT_EQ(alert.message, "Error 42") << consoleTail();
}

// SIGTERM or SIGINT while an alert is open and the reader's port has gone:
// the news of the pulled port, held for the alert, holds the port; the
// program still ends, with status 0.
struct SignalUnderAlert {
    const char* name;
    int signal;
    bool inARun;   // the alert answers a measurement, else the filter check
};

void PrintTo(const SignalUnderAlert& row, std::ostream* out) { *out << row.name; }

class SignalWithTheReaderGone : public PlayedReader, public ::testing::WithParamInterface<SignalUnderAlert> {};

TEST_P(SignalWithTheReaderGone, EndsTheProgram) {
    if (GetParam().inARun) {
        ASSERT_NO_FATAL_FAILURE(answerFilters({kSixReplies}));
        ASSERT_EQ(program().request("click MeasureButton"), "ok");
        ASSERT_TRUE(program().waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0", patience(20s)));
        ASSERT_EQ(program().request("click Doit"), "ok");
        ASSERT_TRUE(waitForText("YI\r"));
        ASSERT_TRUE(reader.write("YIer94\r"));
        ASSERT_EQ(openAlert().message, "Error 94");
    } else {
        ASSERT_TRUE(waitForText("RLsf1\r"));
        ASSERT_TRUE(reader.write("RLer42\r"));
        ASSERT_EQ(openAlert().message, "Error 42");
    }
    reader.close();
    // The news of the pulled port waits for the alert: the line's end and
    // error, then the port list's change.
    ASSERT_TRUE(program().waitFor("held", [](const std::string& n) { return std::stoi(n) >= 3; }, patience(20s)));
    ASSERT_EQ(::kill(pid_t(program().process().processId()), GetParam().signal), 0);
    EXPECT_EQ(program().waitForExit(patience(20s)), 0);
}

INSTANTIATE_TEST_SUITE_P(FaultTour, SignalWithTheReaderGone,
                         ::testing::Values(SignalUnderAlert{"SigtermInTheFilterCheck", SIGTERM, false},
                                           SignalUnderAlert{"SigintInTheFilterCheck", SIGINT, false},
                                           SignalUnderAlert{"SigtermInARun", SIGTERM, true},
                                           SignalUnderAlert{"SigintInARun", SIGINT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fault_tour
