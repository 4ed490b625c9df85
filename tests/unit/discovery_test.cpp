#include <gtest/gtest.h>

#include "core/settings_store.h"
#include "support/controller_fixture.h"

using testing_support::ControllerFixture;
using std::chrono::milliseconds;
using std::chrono::microseconds;

class Discovery : public ControllerFixture {};

// Three ports with two probes each make six half-second pauses, and one deadline of 5 seconds is
// armed for all of them. The grid and the filter buttons stay empty until a reader is found.
TEST_F(Discovery, EveryPortProbedTwiceThenDeadlineArmed) {
    start(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent(i), (std::vector<std::string>{"RS", "RS"}));
        EXPECT_TRUE(port(i).isOpen());
        EXPECT_EQ(port(i).delegate(), controller.get());
    }
    EXPECT_EQ(services.pause.durations, std::vector<microseconds>(6, microseconds(500000)));
    EXPECT_EQ(services.timers.delays(), std::vector<milliseconds>{milliseconds(5000)});
    EXPECT_EQ(controller->serialPort().get(), &port(2)) << "commands go to the last probed port";
    EXPECT_TRUE(controller->grid().colArray().empty());
    EXPECT_TRUE(controller->WLbuttons().empty());
    EXPECT_TRUE(MyVariables::replyBuffer().empty());
}

TEST_F(Discovery, ReaderOnThirdPortIsAdoptedAndTheOthersReleased) {
    start(3);
    adopt(2);
    EXPECT_TRUE(MyVariables::foundReader());
    EXPECT_EQ(controller->serialPort().get(), &port(2));
    for (int i : {0, 1}) {
        EXPECT_FALSE(port(i).isOpen());
        EXPECT_EQ(port(i).delegate(), nullptr);
    }
    EXPECT_TRUE(port(2).isOpen());
    // Six filter queries of six characters each, carriage return included, make the 36 characters
    // compared.
    EXPECT_EQ(port(2).written.substr(port(2).written.size() - 36),
              "RLsf1\rRLsf2\rRLsf3\rRLsf4\rRLsf5\rRLsf6\r");
    ASSERT_EQ(controller->grid().colArray().size(), 12u);
    // The grid is asked by (column, row) but the window's wells are stored by [row][column].
    EXPECT_EQ(controller->grid().cell(8, 6), &windows.wells[6][8]);   // G9
    EXPECT_EQ(controller->grid().cell(8, 7), &windows.wells[7][8]);   // H9
    // The deadline timer is still pending after adoption, so its handler has to check for a found
    // reader itself.
    services.timers.fireAll();
    EXPECT_TRUE(services.alerts.shown.empty()) << "the deadline does nothing once a reader is found";
    EXPECT_FALSE(services.process.exitStatus);
}

// The column lists start at index 0 while col() counts from 1. The set of 96 different pointers
// proves that no cell stands in two places.
TEST_F(Discovery, ColumnListsCoverEveryWellOnce) {
    start(1);
    adopt();
    const auto& cols = controller->grid().colArray();
    std::set<const ui::TextCell*> seen;
    for (int c = 0; c < 12; ++c) {
        ASSERT_EQ(cols[c].size(), 8u);
        EXPECT_EQ(controller->grid().col(c + 1), cols[c]);
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(cols[c][r], &windows.wells[r][c]) << core::wellName(r, c);
            seen.insert(cols[c][r]);
        }
    }
    EXPECT_EQ(seen.size(), 96u);
}

TEST_F(Discovery, FirstAnswerWinsAndTheOtherReaderIsLeftAlone) {
    start(2);
    // The higher port answers first, so neither the port order nor the last probed port can
    // explain the choice.
    reply("RSer00\r", 1);
    reply("RSer00\r", 0);
    EXPECT_EQ(controller->serialPort().get(), &port(1));
    EXPECT_FALSE(port(0).isOpen());
    // What the released port had delivered is not the reader's.
    const auto before = services.console.lines.size();
    // Releasing the port took its delegate away. It is put back here so that a late fault reply
    // does reach the controller, which must ignore it by its port.
    port(0).setDelegate(controller.get());
    reply("YIer42\r", 0);
    EXPECT_EQ(services.console.lines.size(), before);
    EXPECT_TRUE(services.alerts.shown.empty());
}

// A fault reply to the probe still proves that a reader is there.
TEST_F(Discovery, ProbeFaultEr18AdoptsToo) {
    start(2);
    reply("RSer18\r", 0);
    EXPECT_EQ(controller->serialPort().get(), &port(0));
    EXPECT_TRUE(MyVariables::replyBuffer().empty()) << "a handled fault reply is not looked at again";
}

// A stored number overrides the checkbox, and without a usable one the checkbox keeps its state.
// The first command after adoption then shows which way was taken: PI for calibration, RLsf1 for
// the filter check.
TEST_F(Discovery, CalibOnStartRestoredFromTheStore) {
    const struct { std::function<void(core::SettingsStore&)> store; int initial; int state; const char* first; } cases[] = {
        {[](auto& s) { s.setInteger(core::kCalibOnStart, 1); }, 0, 1, "PI"},
        {[](auto& s) { s.setInteger(core::kCalibOnStart, 0); }, 1, 0, "RLsf1"},
        {[](auto&) {}, 1, 1, "PI"},
        {[](auto&) {}, 0, 0, "RLsf1"},
        // A value of the wrong type counts as absent.
        {[](auto& s) { s.setString(core::kCalibOnStart, "yes"); }, 0, 0, "RLsf1"},
    };
    for (const auto& c : cases) {
        ports.clear();
        registry.ports.clear();
        // The store is filled in the callback, before the search begins, so the value is there
        // when the reader is adopted.
        start(1, [&] { c.store(MyVariables::settings()); });
        windows.calibOnStart.setState(c.initial);
        adopt();
        EXPECT_EQ(windows.calibOnStart.state(), c.state);
        const std::string& w = port(0).written;
        // Skips the six characters of the two probes to reach the first command sent after them.
        EXPECT_EQ(w.substr(w.find("RS\rRS\r") + 6, std::string(c.first).size()), c.first);
        // The controller goes before the shared state is reset, and the next round builds both
        // anew.
        controller.reset();
        MyVariables::reset();
    }
}

// With calibration on, the filter queries wait for the reader's answer to PI.
TEST_F(Discovery, CalibrationAtStartLeadsToTheFilterCheck) {
    start(1, [] { MyVariables::settings().setInteger(core::kCalibOnStart, 1); });
    adopt();
    reply("PIer00\r");
    EXPECT_EQ(sent(), (std::vector<std::string>{"RLsf1", "RLsf2", "RLsf3", "RLsf4", "RLsf5", "RLsf6"}));
}

TEST_F(Discovery, DeadlineWithoutReaderSaysWhyAndEnds) {
    start(2);
    // An answer arrived, but not a reader's, so it must not stop the deadline from reporting that
    // none was found.
    reply("hello\r", 0);   // not the reader
    services.alerts.shown.clear();
    services.timers.fireAll();
    ASSERT_EQ(alertMessages(), std::vector<std::string>{"No Reader found"});
    EXPECT_EQ(services.alerts.shown[0].informative, "Please (re-)connect Reader to USB and power and restart");
    EXPECT_EQ(services.process.exitStatus, 0);
}

// Without ports there is nothing to probe and no pause, but the deadline has to be armed all the
// same, or the program would stay open without a word.
TEST_F(Discovery, NoPortAtAllStillShowsTheAlert) {
    start(0);
    EXPECT_TRUE(services.pause.durations.empty());
    services.timers.fireAll();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"No Reader found"});
    EXPECT_EQ(services.process.exitStatus, 0);
}

TEST_F(Discovery, PortsThatCouldNotBeOpenedAreNamed) {
    // The failures are set in the callback so that they are in place before the first attempt to
    // open.
    start(2, [this] {
        port(0).failOpenWith({serial::PortError::Operation::Open, serial::PortError::Kind::PermissionDenied, 13,
                              "Permission denied", "/nonexistent/ttyUSB0"});
        port(1).failOpenWith({serial::PortError::Operation::Open, serial::PortError::Kind::Busy, 16,
                              "Device or resource busy", "/dev/ttyUSB1"});
    });
    EXPECT_EQ(port(0).openAttempts, 2) << "a second attempt after a failed open";
    EXPECT_TRUE(port(0).written.empty());
    services.timers.fireAll();
    ASSERT_EQ(services.alerts.shown.size(), 1u);
    const std::string& text = services.alerts.shown[0].informative;
    // One line per failed port, in port order, with a hint chosen by the kind of error.
    EXPECT_EQ(text,
              "Please (re-)connect Reader to USB and power and restart\n"
              "ttyUSB0: Permission denied (add your user to the group \"dialout\" that owns the device, then log in again)\n"
              "ttyUSB1: Device or resource busy (another program is using it)");
    // Each failed attempt is on the console.
    int errorLines = 0;
    // rfind with start 0 matches at the beginning only, so this counts the lines that start with
    // the text. Two are expected, one for each attempt.
    for (const auto& l : services.console.lines) errorLines += l.rfind("SerialPort ttyUSB0 encountered an error: ", 0) == 0;
    EXPECT_EQ(errorLines, 2);
}

// While the search is on, an unreadable reply may come from any device, so it is logged and
// dropped without an alert or a recalibration. The search goes on, and a reader answering later on
// another port is still adopted.
TEST_F(Discovery, AnotherDevicesAnswerDuringTheSearchBlamesNoReader) {
    start(2);
    reply("garbage without status\r", 0);
    EXPECT_TRUE(services.alerts.shown.empty());
    EXPECT_TRUE(sent(1).size() == 2u) << "no PI to the last probed port";
    EXPECT_EQ(services.console.lines.back(), "Not a reader's reply: garbage without status\r");
    EXPECT_TRUE(MyVariables::replyBuffer().empty());
    reply("RSer00\r", 1);
    EXPECT_EQ(controller->serialPort().get(), &port(1));
}

// Running out of time has to release the ports as adoption does, including the last probed one,
// which commands were still going to.
TEST_F(Discovery, EndOfRunWithoutReaderClosesTheProbedPorts) {
    start(2);
    services.timers.fireAll();
    EXPECT_FALSE(port(0).isOpen());
    EXPECT_EQ(port(1).delegate(), nullptr);
}
