// The fault tour, the line's part: the reader vanishing at three moments of
// a run, and other devices on the machine that answer the probe with garbage
// or flood the line without ever sending a carriage return.
#include "e2e/e2e_checks.h"
#include "e2e/fault_tour_fixture.h"

#include "support/qt_events.h"

namespace fault_tour {
namespace {

using testing_support::processEventsFor;

using e2e::kNoReaderInformative;
using e2e::kNoReaderMessage;

// A bound on growth that a program which keeps what it receives passes
// within seconds, and one that keeps nothing never reaches.
constexpr long kGrowthBoundKiB = 3 * 1024;

// The device saw the program close it.
bool waitForHangup(const e2e::Simulator& sim) {
    return testing_support::processEventsUntil(
        [&] {
            for (const e2e::WireEvent& e : sim.log())
                if (e.kind == "HANGUP") return true;
            return false;
        },
        patience(10s));
}

// --- the reader vanishing ------------------------------------------------------

enum class Moment { Shaking, ReadOut, SavePanelOpen };

struct VanishRow {
    const char* name;
    Moment moment;
    std::string lastCommand;  // the last thing the reader heard
};

void PrintTo(const VanishRow& row, std::ostream* out) { *out << row.name; }

class Vanishing : public FaultTour, public ::testing::WithParamInterface<VanishRow> {};

TEST_P(Vanishing, NoReaderFoundOnceThenTheEnd) {
    const Moment moment = GetParam().moment;
    // Read-out pieces far apart, so that the reader goes in the middle of one.
    e2e::Simulator& reader = startReader(moment == Moment::ReadOut ? QStringList{"--gap-ms", "100"} : QStringList{});
    startProgram({&reader});
    ASSERT_NO_FATAL_FAILURE(waitForFilters());

    switch (moment) {
    case Moment::Shaking:
        // 200 s of shaking, 4 s on the simulator's clock.
        ASSERT_NO_FATAL_FAILURE(measure(Choice{"405", "---", "high", "200"}));
        ASSERT_TRUE(reader.waitForCommand("SPcy200in3", patience(20s)));
        break;
    case Moment::ReadOut:
        ASSERT_NO_FATAL_FAILURE(measure(Choice{}));
        ASSERT_TRUE(reader.waitForCommand("RN", patience(30s)));
        break;
    case Moment::SavePanelOpen: {
        const std::string previous = path("previous.txt");
        writeFile(previous, sampleResult().text);
        ASSERT_NO_FATAL_FAILURE(load(previous));
        ASSERT_EQ(program().request("click saveButton"), "ok");
        ASSERT_TRUE(program().waitForAnswer("panel", "save", patience(10s)));
        break;
    }
    }
    reader.vanish();

    const ShownAlert alert = openAlert();
    EXPECT_EQ(alert.message, kNoReaderMessage);
    EXPECT_EQ(alert.informative, kNoReaderInformative);
    EXPECT_EQ(alert.buttons, e2e::kNoReaderButtons);
    if (!underPrefix()) {
        // While the alert waits for the operator the program waits too: a
        // loop over the dead line would take a whole core.
        const qint64 pid = program().process().processId();
        const double before = cpuSeconds(pid);
        processEventsFor(2s);
        EXPECT_LT(cpuSeconds(pid) - before, 1.0) << "busy while the alert is open";
    }
    ASSERT_TRUE(program().running());
    ASSERT_EQ(program().request("answer 0"), "ok");
    EXPECT_EQ(program().waitForExit(patience(10s)), 0);
    EXPECT_EQ(reader.received().back(), GetParam().lastCommand) << wireLog(reader);
}

INSTANTIATE_TEST_SUITE_P(FaultTour, Vanishing,
                         ::testing::Values(VanishRow{"WhileShaking", Moment::Shaking, "SPcy200in3"},
                                           VanishRow{"DuringTheReadOut", Moment::ReadOut, "RN"},
                                           VanishRow{"WhileTheSavePanelIsOpen", Moment::SavePanelOpen, "RLsf6"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- another device beside the reader -------------------------------------------

class OtherDevice : public FaultTour, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherDevice, ProbedFirstYetTheReaderIsAdopted) {
    e2e::Simulator& other = startDevice("other", {"--personality", GetParam()});
    e2e::Simulator& reader = startReader();
    startProgram({&other, &reader});
    // An alert would hold up the replies, and the filters would never come.
    ASSERT_NO_FATAL_FAILURE(waitForFilters());
    expectNoAlert();
    EXPECT_TRUE(program().waitForLine("Reader found on reader", patience(5s)));

    // The other device got the probe and nothing else, and was let go.
    EXPECT_EQ(other.received(), (std::vector<std::string>{"RS", "RS"})) << wireLog(other);
    EXPECT_TRUE(waitForHangup(other)) << wireLog(other);

    // The other device goes on sending; none of it may pile up here.
    const qint64 pid = program().process().processId();
    const long before = residentKiB(pid);
    processEventsFor(3s);
    if (!underPrefix()) {
        EXPECT_LT(residentKiB(pid) - before, kGrowthBoundKiB);
    }

    ASSERT_NO_FATAL_FAILURE(measureAndCheck(Choice{}));
    expectNoAlert();
    EXPECT_EQ(other.received(), (std::vector<std::string>{"RS", "RS"})) << wireLog(other);
}

INSTANTIATE_TEST_SUITE_P(FaultTour, OtherDevice, ::testing::Values("garbage", "flood"),
                         [](const auto& info) { return std::string(info.param); });

// Without a reader the search ends with the alert; a device that keeps
// flooding meanwhile is let go, not read into memory while the alert waits.
TEST_F(FaultTour, FloodingDeviceAndNoReader) {
    e2e::Simulator& flood = startDevice("flood", {"--personality", "flood"});
    startProgram({&flood});
    const ShownAlert alert = openAlert();
    EXPECT_EQ(alert.message, kNoReaderMessage);
    EXPECT_EQ(alert.informative, kNoReaderInformative);
    EXPECT_EQ(alert.buttons, e2e::kNoReaderButtons);
    EXPECT_TRUE(waitForHangup(flood)) << wireLog(flood);

    const qint64 pid = program().process().processId();
    const long before = residentKiB(pid);
    processEventsFor(6s);
    if (!underPrefix()) {
        EXPECT_LT(residentKiB(pid) - before, kGrowthBoundKiB);
    }
    ASSERT_EQ(program().request("answer 0"), "ok");
    EXPECT_EQ(program().waitForExit(patience(10s)), 0);
}

}  // namespace
}  // namespace fault_tour
