// The test plays the reader on a pseudo-terminal, byte for byte: replies
// that come together or cut anywhere, a fault reply followed by line noise,
// and a reader that goes while an alert is open, against the real program.
#include <csignal>

#include "e2e/fault_tour_fixture.h"
#include "support/pty_peer.h"
#include "support/qt_events.h"

namespace fault_tour {
namespace {

using testing_support::processEventsFor;
using testing_support::PtyPeer;

class PlayedReader : public FaultTour {
protected:
    void SetUp() override {
        ASSERT_TRUE(reader.isOpen());
        ASSERT_TRUE(reader.linkAt(path("reader")));
        e2e::Application::Options options;
        options.ports << QString::fromStdString(path("reader"));
        options.programPrefix = qEnvironmentVariable("PLATEREADER_E2E_PREFIX").split(' ', Qt::SkipEmptyParts);
        program_ = std::make_unique<e2e::Application>(options);
        ASSERT_TRUE(waitForText("RS\r"));
        ASSERT_TRUE(reader.write("RSer00\r"));
    }

    // Reads from the device's end until `text` has come after what was seen before.
    bool waitForText(const std::string& text, std::chrono::milliseconds limit = 20s) {
        const auto end = std::chrono::steady_clock::now() + patience(limit);
        while (std::chrono::steady_clock::now() < end) {
            if (const size_t at = seen_.find(text); at != std::string::npos) {
                seen_.erase(0, at + text.size());
                return true;
            }
            processEventsFor(10ms);
            seen_ += reader.readFor(20ms);
        }
        return false;
    }
    // The six queries of the filter check answered, in the pieces given.
    void answerFilters(const std::vector<std::string>& pieces) {
        ASSERT_TRUE(waitForText("RLsf6\r"));
        // Once the check is over, the program waits in its own event loop.
        ASSERT_TRUE(program().waitForAnswer("text InitInfo", "", patience(10s)));
        for (const std::string& piece : pieces) {
            ASSERT_TRUE(reader.write(piece));
            ASSERT_TRUE(reader.waitUntilRead(patience(10s)));
        }
    }

    PtyPeer reader;

private:
    std::string seen_;
};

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

// SIGTERM while an alert is open and the reader's port has gone: the
// program still ends, with status 0.
TEST_F(PlayedReader, SigtermWithAnAlertOpenAndTheReaderGoneEndsTheProgram) {
    ASSERT_TRUE(waitForText("RLsf1\r"));
    ASSERT_TRUE(reader.write("RLer42\r"));
    ASSERT_EQ(openAlert().message, "Error 42");
    reader.close();
    // The news of the pulled port waits for the alert: the line's end and
    // error, then the port list's change.
    ASSERT_TRUE(program().waitFor("held", [](const std::string& n) { return std::stoi(n) >= 3; }, patience(20s)));
    ASSERT_EQ(::kill(pid_t(program().process().processId()), SIGTERM), 0);
    EXPECT_EQ(program().waitForExit(patience(20s)), 0);
}

}  // namespace
}  // namespace fault_tour
