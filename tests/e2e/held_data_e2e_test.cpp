// The adopted reader keeps sending while an alert waits for the operator.
// What arrives meanwhile is held, bounded (64 KiB, line noise going first),
// and reaches the dialogue reply by reply when the alert closes: memory
// stays where it was, and a burst of fault replies raises one alert, not one
// for every reply.
#include "e2e/played_reader.h"
#include "support/qt_events.h"

namespace fault_tour {
namespace {

using testing_support::processEventsFor;

class HeldData : public PlayedReader {
protected:
    // The test plays the reader: it answers the probe, and the first filter
    // query with a fault, whose alert then stays open.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlayedReader::SetUp());
        ASSERT_TRUE(waitForText("RLsf1\r", 10s));
        ASSERT_TRUE(reader.write("RLer42\r"));
        first = openAlert();
        ASSERT_FALSE(first.message.empty());
    }

    // Sends `bytes` again and again until `total` bytes are out and read.
    void flood(const std::string& bytes, size_t total) {
        std::string block;
        while (block.size() < 64 * 1024) block += bytes;
        for (size_t sent = 0; sent < total; sent += block.size()) ASSERT_TRUE(reader.write(block));
        ASSERT_TRUE(reader.waitUntilRead(patience(20s)));
        processEventsFor(500ms);
    }

    ShownAlert first;
};

TEST_F(HeldData, MemoryStaysBoundedWhileAnAlertIsOpen) {
    const qint64 pid = program().process().processId();
    const long before = residentKiB(pid);
    ASSERT_NO_FATAL_FAILURE(flood("0123456789abcdef", 32 * 1024 * 1024));
    RecordProperty("grown_kib", std::to_string(residentKiB(pid) - before));
    // Under valgrind or AddressSanitizer (which keeps freed memory in
    // quarantine) resident memory says nothing about what is held.
#if defined(__SANITIZE_ADDRESS__)
    const bool measurable = false;
#else
    const bool measurable = !underPrefix();
#endif
    if (measurable) {
        // Unbounded, the 32 MiB took some 40 MiB; held, about 1 MiB. The
        // margin is for a machine so busy that reads queue before the gate.
        EXPECT_LT(residentKiB(pid) - before, 10 * 1024) << "32 MiB sent while the alert was open";
    }
    EXPECT_EQ(program().request("alert"), program().request("alert"));  // still the same, still answering
}

TEST_F(HeldData, ABurstOfFaultRepliesRaisesOneAlert) {
    ASSERT_NO_FATAL_FAILURE(flood("RLer42\r", 4 * 1024 * 1024));
    ASSERT_EQ(program().request("answer 0"), "ok");

    // The rest of the burst answers no command: no further alert.
    int alerts = 0;
    for (int round = 0; round < 10; ++round) {
        processEventsFor(500ms);
        if (program().request("alert") == "none") continue;
        ++alerts;
        ASSERT_LE(alerts, 1) << consoleTail();
        ASSERT_EQ(program().request("answer 0"), "ok");
    }
    EXPECT_EQ(program().request("alert"), "none");
    bool ignored = false;
    for (const std::string& line : program().lines())
        if (line.rfind("Ignored a fault reply", 0) == 0) ignored = true;
    EXPECT_TRUE(ignored) << consoleTail();
}

}  // namespace
}  // namespace fault_tour
