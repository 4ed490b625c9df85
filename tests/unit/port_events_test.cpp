/*
 * Drives the controller through ports that vanish, appear or report errors, and reads the result
 * from recording services for alerts, console lines, notifications, timers and the exit status.
 * Losing the reader, or a port still being searched, raises an alert, while other port changes are
 * merely announced. Replies to alerts are queued beforehand, since an alert takes its answer while
 * the port event is still being handled. The parameterized test then follows a reader that
 * returns, from probe to offer to adoption or refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/controller_fixture.h"
#include "support/readout_builder.h"

using testing_support::ControllerFixture;

class PortEvents : public ControllerFixture {};

TEST_F(PortEvents, PullingTheReaderEndsTheRun) {
    start(2);
    // Port 1 becomes the reader here, so its loss is the loss of the reader and not of a port that
    // was merely searched.
    adopt(1);
    port(1).vanish();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"No Reader found"});
    EXPECT_EQ(services.alerts.shown[0].informative, "Please (re-)connect Reader to USB and power and restart");
    // No alert response was queued for this test, and the unanswered alert leads to an exit with
    // status 0.
    EXPECT_EQ(services.process.exitStatus, 0);
    EXPECT_EQ(controller->serialPort(), nullptr);
}

TEST_F(PortEvents, AnyProbedPortVanishingDuringTheSearchEndsTheRun) {
    start(2);
    // No port has been adopted yet, so the search itself is what this loss ends, even though port
    // 1 is still there.
    port(0).vanish();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"No Reader found"});
    EXPECT_EQ(services.process.exitStatus, 0);
}

TEST_F(PortEvents, ReleasedPortIsOnlyAnnounced) {
    start(2);
    adopt(1);
    // Port 0 lost the search to port 1. Its removal comes from the registry, and the run goes on
    // with one console line and one notification.
    registry.pull({ports[0]});
    EXPECT_TRUE(services.alerts.shown.empty());
    EXPECT_FALSE(services.process.exitStatus);
    EXPECT_EQ(services.console.lines.back(), "Ports were disconnected: [ttyUSB0]");
    ASSERT_EQ(services.notifications.deliveries.size(), 1u);
    EXPECT_EQ(services.notifications.deliveries[0].notification.title, "Serial Port Disconnected");
    EXPECT_EQ(services.notifications.deliveries[0].notification.informativeText,
              "Serial Port ttyUSB0 was disconnected from your computer.");
}

TEST_F(PortEvents, QuittingIgnoresRemovalReports) {
    start(2);
    adopt(0);
    // Must be set before the ports vanish. Port 0 is the adopted reader, so without the flag its
    // loss would raise the alert and end the run.
    MyVariables::quitFlag() = true;
    port(0).vanish();
    port(1).vanish();
    EXPECT_TRUE(services.alerts.shown.empty());
    EXPECT_FALSE(services.process.exitStatus);
}

TEST_F(PortEvents, PluggedInPortsAreAnnouncedOneNotificationEachThenRemoved) {
    start(1);
    adopt();
    auto a = std::make_shared<serial::MemoryPort>("ttyUSB7");
    auto b = std::make_shared<serial::MemoryPort>("ttyACM0");
    // Both ports arrive in a single report: the console gets one line naming both in order, the
    // desktop one notification for each.
    registry.plugIn({a, b});
    EXPECT_EQ(services.console.lines.back(), "Ports were connected: [ttyUSB7, ttyACM0]");
    ASSERT_EQ(services.notifications.deliveries.size(), 2u);
    EXPECT_EQ(services.notifications.deliveries[0].notification.title, "Serial Port Connected");
    EXPECT_EQ(services.notifications.deliveries[0].notification.informativeText,
              "Serial Port ttyUSB7 was connected to your computer.");
    EXPECT_EQ(services.notifications.deliveries[1].notification.informativeText,
              "Serial Port ttyACM0 was connected to your computer.");
    EXPECT_FALSE(a->isOpen()) << "a new port is not probed";
    EXPECT_EQ(a->delegate(), nullptr);

    // Starting the controller already arms timers, so the check is on the increase and not on the
    // total.
    const size_t timersBefore = services.timers.armed.size();
    // The removal timer is armed when a notification is reported as delivered, not when it is
    // posted. Only the second one is reported here, so only its id may be removed after the 3000
    // ms.
    services.notifications.triggerDelivered(1);
    ASSERT_EQ(services.timers.armed.size(), timersBefore + 1);
    EXPECT_EQ(services.timers.armed.back().delay, std::chrono::milliseconds(3000));
    EXPECT_TRUE(services.notifications.removed.empty());
    services.timers.fire(services.timers.armed.size() - 1);
    EXPECT_EQ(services.notifications.removed, std::vector<std::uint32_t>{services.notifications.deliveries[1].id});
}

TEST_F(PortEvents, PortErrorIsOneConsoleLine) {
    start(1);
    adopt();
    // The wording between the prefix and the details is left open; the test requires the system's
    // message and the path to appear somewhere in the line, and no alert to interrupt the
    // operator.
    controller->onPortError(port(0), {serial::PortError::Operation::Write, serial::PortError::Kind::Other, 5,
                                      "Input/output error", "/dev/ttyUSB0"});
    EXPECT_EQ(services.console.lines.back().rfind("SerialPort ttyUSB0 encountered an error: ", 0), 0u);
    EXPECT_NE(services.console.lines.back().find("Input/output error"), std::string::npos);
    EXPECT_NE(services.console.lines.back().find("/dev/ttyUSB0"), std::string::npos);
    EXPECT_TRUE(services.alerts.shown.empty());
}

namespace {

// A reader that comes back, after its port was pulled or after the operator
// went on without a reader at the start, is probed as at the start, offered
// ("Reader found on …") and, when taken, adopted with the filter check.
struct Return {
    // Used as the test name, so it has to be unique and without spaces or punctuation.
    const char* how;
    bool adoptedFirst;   // pulled after adoption; else never found at the start
    int answer;          // to "Reader found on …"
    bool taken;
};

class ReaderComesBack : public ControllerFixture, public ::testing::WithParamInterface<Return> {};

TEST_P(ReaderComesBack, IsProbedOfferedAndAdoptedWithTheFilterCheck) {
    const Return& r = GetParam();
    start(1);
    // Queued before either way of losing the reader, because both raise the "No Reader found"
    // alert, which takes the next queued response.
    services.alerts.responses.push_back(ui::kFirstButtonResponse + 1);   // Continue Without Reader
    if (r.adoptedFirst) {
        adopt(0);
        reportFilters();
        // The port tells its delegate of its own loss, and the registry then reports the changed
        // list. Both events together must still give a single alert.
        port(0).vanish();
        registry.pull({ports[0]});
    } else {
        ASSERT_FALSE(services.timers.armed.empty());
        services.timers.fire(0);   // nobody answered within the search time
    }
    ASSERT_EQ(alertMessages(), std::vector<std::string>{"No Reader found"});
    ASSERT_TRUE(controller->workingWithoutReader());

    // A new object under the old name, as after replugging. The later pointer comparison shows
    // that the controller uses this object and not the one that vanished.
    auto back = std::make_shared<serial::MemoryPort>("ttyUSB0");
    registry.plugIn({back});
    EXPECT_EQ(back->written, "RS\rRS\r") << "the probe of the start";
    // Cleared so that what is written from here on can come only from the answer to the offer.
    back->written.clear();
    // The answer has to be waiting before the reply is delivered, since the reply triggers the
    // offer at once.
    services.alerts.responses.push_back(r.answer);
    back->deliver("RSer00\r");
    ASSERT_EQ(alertMessages(), (std::vector<std::string>{"No Reader found", "Reader found on ttyUSB0"}));
    EXPECT_EQ(services.alerts.shown.back().buttons, (std::vector<std::string>{"Use Reader", "Not Now"}));
    EXPECT_FALSE(services.process.exitStatus);
    // Declining leaves the port unused: nothing more is sent to it and measuring stays disabled.
    if (!r.taken) {
        EXPECT_EQ(back->written, "");
        EXPECT_TRUE(controller->workingWithoutReader());
        EXPECT_FALSE(windows.MeasureButton.isEnabled());
        EXPECT_EQ(controller->serialPort(), nullptr);
        return;
    }
    // All six filter queries go out before any of them is answered.
    EXPECT_EQ(back->written, "RLsf1\rRLsf2\rRLsf3\rRLsf4\rRLsf5\rRLsf6\r") << "the filter check";
    EXPECT_FALSE(controller->workingWithoutReader());
    EXPECT_EQ(controller->serialPort().get(), back.get());
    EXPECT_NE(std::find(services.console.lines.begin(), services.console.lines.end(), "Reader found on ttyUSB0"),
              services.console.lines.end());
    // Blanks stand for the filter positions 5 and 6 without a wavelength. Position 4 answers 620,
    // which gives the button title "620nm".
    const char* wavelengths[] = {"405", "450", "492", "620", "   ", "   "};
    for (int i = 0; i < 6; ++i) back->deliver(testing_support::filterReply(static_cast<char>('1' + i), wavelengths[i]));
    EXPECT_EQ(windows.WL4button.title(), "620nm");
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, ReaderComesBack,
                         ::testing::Values(Return{"PulledAndPluggedInAgainTaken", true, ui::kFirstButtonResponse, true},
                                           Return{"AfterContinueWithoutReaderTaken", false, ui::kFirstButtonResponse, true},
                                           Return{"OfferDeclined", true, ui::kFirstButtonResponse + 1, false}),
                         [](const auto& info) { return std::string(info.param.how); });

}  // namespace
