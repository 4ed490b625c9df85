// What waits in the modal gate while an alert is open stays bounded, and
// the bound takes line noise before it takes a whole reply.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "qtcore/modal_gate.h"
#include "support/qt_events.h"

namespace {

using namespace std::chrono_literals;
using qtcore::ModalGate;

struct Bound {
    const char* title;
    std::vector<QByteArray> chunks;   // as the port delivers them while the alert is open
    std::vector<QByteArray> replies;  // the whole replies that reach the controller
};

QByteArray noise(qsizetype size) { return QByteArray(size, 'x'); }

class HeldReplies : public ::testing::TestWithParam<Bound> {};

TEST_P(HeldReplies, TheBoundTakesNoiseFirstAndNeverPartOfAReply) {
    testing_support::ensureCoreApplication();
    ModalGate& gate = ModalGate::instance();
    const int source = 0;
    std::vector<QByteArray> delivered;
    {
        const ModalGate::Scope alert;
        for (const QByteArray& chunk : GetParam().chunks)
            gate.deliverData(&source, 1, chunk, [&](const QByteArray& bytes) { delivered.push_back(bytes); });
        EXPECT_LE(gate.heldData(), ModalGate::kHeldDataLimit);
    }
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return gate.heldDeliveries() == 0; }, 10s));
    EXPECT_EQ(gate.heldData(), 0);
    std::vector<QByteArray> replies;
    for (const QByteArray& piece : delivered)
        if (piece.endsWith('\r')) replies.push_back(piece);
    EXPECT_EQ(replies, GetParam().replies);
}

std::vector<QByteArray> fiveHundredKiB(QByteArray first) {
    std::vector<QByteArray> chunks{std::move(first)};
    for (int i = 0; i < 128; ++i) chunks.push_back(noise(4096));
    return chunks;
}

std::vector<QByteArray> replyFlood() {
    std::vector<QByteArray> chunks;
    for (int i = 0; i < 20000; ++i) chunks.push_back("RLer42\r");
    return chunks;
}

// Each read ends inside a reply, as a busy line delivers them.
std::vector<QByteArray> cutReplyFlood() {
    std::vector<QByteArray> chunks;
    for (int i = 0; i < 10000; ++i) chunks.insert(chunks.end(), {"RLer42\rRL", "er42\r"});
    return chunks;
}

std::vector<QByteArray> lastReplies(size_t count) {
    return std::vector<QByteArray>(count, "RLer42\r");
}

INSTANTIATE_TEST_SUITE_P(
    Floods, HeldReplies,
    ::testing::Values(
        Bound{"AFaultThenNoise", fiveHundredKiB("YIer42\r"), {"YIer42\r"}},
        Bound{"AFaultInTheSameReadAsTheNoise", {"YIer42\r" + noise(512 * 1024)}, {"YIer42\r"}},
        Bound{"NoiseAFaultAndMoreNoise", {noise(200 * 1024), "\rYIer42\r", noise(200 * 1024)}, {"YIer42\r"}},
        // Whole replies alone past the bound: the oldest go, each whole.
        Bound{"OnlyWholeReplies", replyFlood(), lastReplies(ModalGate::kHeldDataLimit / 7)},
        Bound{"RepliesCutAcrossReads", cutReplyFlood(), lastReplies(ModalGate::kHeldDataLimit / 7)}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
