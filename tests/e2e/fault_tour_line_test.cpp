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

// --- the reader coming back -----------------------------------------------------

enum class Gone { AtStart, PulledWhenIdle, PulledWhileMeasuring };
enum class Answer { UseReader, NotNow };

struct ComebackRow {
    const char* name;
    Gone gone;
    Answer answer;
};

void PrintTo(const ComebackRow& row, std::ostream* out) { *out << row.name; }

class ReaderBack : public FaultTour, public ::testing::WithParamInterface<ComebackRow> {};

// Without a reader ("Continue Without Reader"), a reader plugged in is
// probed and offered; taken, it is checked as at the start and measures;
// declined, its port is let go and the program goes on without it.
TEST_P(ReaderBack, IsOfferedAndTakenOrLetGo) {
    const ComebackRow& row = GetParam();
    if (row.gone == Gone::AtStart) {
        startProgramOn({link("reader")});
    } else {
        e2e::Simulator& first = startReader({"--gap-ms", "100"});
        startProgram({&first});
        ASSERT_NO_FATAL_FAILURE(waitForFilters());
        if (row.gone == Gone::PulledWhileMeasuring) {
            ASSERT_NO_FATAL_FAILURE(measure(Choice{}));
            ASSERT_TRUE(first.waitForCommand("RN", patience(30s)));
        }
        first.vanish();
    }
    const ShownAlert lost = openAlert();
    EXPECT_EQ(lost.message, e2e::kNoReaderMessage);
    EXPECT_EQ(lost.buttons, e2e::kNoReaderButtons);
    ASSERT_NO_FATAL_FAILURE(answerAlert("Continue Without Reader"));
    ASSERT_TRUE(program().waitForAnswer("text InitInfo", "No reader connected", patience(20s)));
    EXPECT_EQ(program().request("state MeasureButton"), "enabled=0 visible=1 checked=0");
    // The pulled port is known to be gone before the reader comes back.
    if (row.gone != Gone::AtStart)
        ASSERT_TRUE(program().waitForLine("Ports were disconnected", patience(20s), true)) << consoleTail();

    e2e::Simulator& reader = startReader();
    const ShownAlert found = openAlert();
    ASSERT_EQ(found.message, "Reader found on reader") << consoleTail();
    EXPECT_EQ(found.informative, "Use it now? Its filters are checked first, as at the start.");
    EXPECT_EQ(found.buttons, (std::vector<std::string>{"Use Reader", "Not Now"}));
    // Probed as at the start while the offer waits; nothing more is sent.
    ASSERT_FALSE(reader.received().empty());
    EXPECT_EQ(reader.received().front(), "RS") << wireLog(reader);

    if (row.answer == Answer::UseReader) {
        ASSERT_NO_FATAL_FAILURE(answerAlert("Use Reader"));
        ASSERT_NO_FATAL_FAILURE(waitForFilters());
        EXPECT_EQ(commandsAfter(reader, "RS").back(), "RLsf6") << wireLog(reader);
        ASSERT_NO_FATAL_FAILURE(measureAndCheck(Choice{"405", "620", "---", ""}));
        expectNoAlert();
    } else {
        ASSERT_NO_FATAL_FAILURE(answerAlert("Not Now"));
        EXPECT_TRUE(waitForHangup(reader)) << wireLog(reader);
        expectNoAlert();
        EXPECT_EQ(text("InitInfo"), "No reader connected");
        EXPECT_EQ(program().request("state MeasureButton"), "enabled=0 visible=1 checked=0");
        for (const std::string& command : reader.received()) EXPECT_EQ(command, "RS") << wireLog(reader);
        EXPECT_TRUE(program().waitForLine("Reader on ", patience(5s), true)) << consoleTail();

        // Plugged in again, it is offered again.
        const auto disconnected = [this] {
            const auto lines = program().lines();
            return std::count_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("Ports were disconnected", 0) == 0; });
        };
        const auto before = disconnected();
        reader.vanish();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return disconnected() > before; }, patience(20s)))
            << consoleTail();
        e2e::Simulator& again = startReader();
        EXPECT_EQ(openAlert().message, "Reader found on reader");
        ASSERT_NO_FATAL_FAILURE(answerAlert("Use Reader"));
        ASSERT_NO_FATAL_FAILURE(waitForFilters());
        EXPECT_EQ(commandsAfter(again, "RS").back(), "RLsf6") << wireLog(again);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FaultTour, ReaderBack,
    ::testing::Values(ComebackRow{"AfterNoneAtStartIsUsed", Gone::AtStart, Answer::UseReader},
                      ComebackRow{"AfterNoneAtStartIsLetGo", Gone::AtStart, Answer::NotNow},
                      ComebackRow{"AfterBeingPulledIsUsed", Gone::PulledWhenIdle, Answer::UseReader},
                      ComebackRow{"AfterBeingPulledIsLetGo", Gone::PulledWhenIdle, Answer::NotNow},
                      ComebackRow{"AfterBeingPulledInAReadIsUsed", Gone::PulledWhileMeasuring, Answer::UseReader}),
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
