// Which controls can send reader commands when, and what happens when the
// reader stops answering in the middle of a measurement.
#include <gtest/gtest.h>

#include "core/settings_store.h"
#include "support/controller_fixture.h"
#include "support/readout_builder.h"

using testing_support::ControllerFixture;
using Commands = std::vector<std::string>;

namespace {

// A complete single-filter read-out with the same field in every well; these tests need it to be
// accepted and do not look at its values.
std::string aReadOut() {
    testing_support::PlateFields f;
    for (auto& column : f.single)
        for (auto& field : column) field = "0100";
    return testing_support::singleReadout(f);
}

class IdleControls : public ControllerFixture {
protected:
    // Every control that sends a reader command, usable or not.
    std::vector<bool> sendingControls() {
        std::vector<bool> states;
        for (ui_memory::MemoryButton* b :
             {&windows.MeasureButton, &windows.SettingsButton, &windows.loadButton, &windows.movePlateIN,
              &windows.movePlateOUT, &windows.WL1button, &windows.WL2button, &windows.WL3button, &windows.WL4button,
              &windows.WL5button, &windows.WL6button})
            states.push_back(b->isEnabled());
        return states;
    }
    // Not the opposite of noneUsable(): when some controls are usable and some are not, both
    // return false. Either check therefore fails if even one of the eleven controls is out of
    // step.
    bool allUsable() {
        const auto s = sendingControls();
        return std::all_of(s.begin(), s.end(), [](bool b) { return b; });
    }
    bool noneUsable() {
        const auto s = sendingControls();
        return std::none_of(s.begin(), s.end(), [](bool b) { return b; });
    }
};

TEST_F(IdleControls, UnusableFromStartUntilTheFirstFilterCheckEnds) {
    start(1);
    EXPECT_TRUE(noneUsable());
    adopt();
    EXPECT_TRUE(allUsable()) << "calibrate-on-start off: the check ran at adoption";

    // The MyVariables state is shared and does not go away with the controller, so both are
    // cleared before the second start, which switches calibrate-on-start on.
    MyVariables::reset();
    controller.reset();
    start(1, [] { MyVariables::settings().setInteger(core::kCalibOnStart, 1); });
    adopt();
    EXPECT_TRUE(noneUsable()) << "the reader recalibrates";
    reply("PIer00\r");
    EXPECT_EQ(sent().size(), 6u);
    EXPECT_TRUE(allUsable());
}

TEST_F(IdleControls, UnusableFromMeasureToTheReadOutAndDuringAFilterExchange) {
    start(1);
    adopt();
    reportFilters();
    controller->Measure();
    EXPECT_TRUE(noneUsable());
    reply("RIer00da8\r");
    controller->doit();
    EXPECT_TRUE(noneUsable());
    reply("YIer00\r");
    reply("MNer00\r");
    EXPECT_TRUE(noneUsable());
    reply(aReadOut());
    EXPECT_TRUE(allUsable());

    // A filter exchange: unusable until the check after recalibrating.
    services.alerts.responses.push_back(ui::kFirstButtonResponse);
    // The answer to the alert is queued before the click, because the alert asks for it while the
    // click is still being handled.
    controller->filterButtonClick(3);
    EXPECT_TRUE(noneUsable());
    reply("PIer00\r");
    EXPECT_TRUE(allUsable());
    // The exchange given up (Escape): usable at once, and no "PI".
    sent();
    services.alerts.responses.push_back(0);
    controller->filterButtonClick(2);
    EXPECT_EQ(sent(), Commands{"XSxy1"});
    EXPECT_TRUE(allUsable());
}

TEST_F(IdleControls, AFaultDuringTheSetUpLeavesTheRunToTheSetUpWindow) {
    start(1);
    adopt();
    reportFilters();
    controller->Measure();
    reply("RIer94\r");   // the plate could not come out
    reply("PIer00\r");
    EXPECT_FALSE(windows.MeasureButton.isEnabled()) << "the set-up window is still open";
    // Two things hold the controls here, the recalibration and the run. "PIer00" ends only the
    // first; closing the set-up window ends the second.
    controller->cancelButton();
    EXPECT_TRUE(allUsable());
}

class Deadlines : public ControllerFixture {
protected:
    void SetUp() override {
        start(1);
        adopt();
        reportFilters();
        controller->Measure();
        reply("RIer00da8\r");
        sent();
        // Forgets the timers armed up to here, so that fireLast() finds one armed by the run
        // itself.
        services.timers.armed.clear();
    }
    void startWith(const std::string& mode, const std::string& seconds) {
        const auto modes = windows.shakingMode.itemTitles();
        for (size_t i = 0; i < modes.size(); ++i)
            if (modes[i] == mode) windows.shakingMode.selectIndex(static_cast<int>(i));
        windows.shakingTime.setText(seconds);
        controller->doit();
        sent();
    }
    // The last timer armed, fired.
    std::chrono::milliseconds fireLast() {
        // The delay is copied before the timer fires, since what the timer sets off may change the
        // armed list.
        const auto delay = services.timers.armed.back().delay;
        services.timers.fire(services.timers.armed.size() - 1);
        return delay;
    }
};

TEST_F(Deadlines, EachWaitingStepHasItsDeadline) {
    // Each case lists the replies that bring the run to one waiting step, then the deadline
    // expected there. Only the shaking deadline is built from the chosen time: 45 seconds of
    // shaking plus 30 make 75.
    const struct { const char* name; std::vector<std::string> replies; std::chrono::seconds deadline; const char* words; }
        cases[] = {
            {"shaking", {}, std::chrono::seconds(45 + 30), "shaking"},
            {"plate init", {"SPer00\r"}, std::chrono::seconds(50), "into position"},
            {"measuring", {"SPer00\r", "YIer00\r"}, std::chrono::seconds(90), "measuring"},
            {"read-out", {"SPer00\r", "YIer00\r", "MNer00\r"}, std::chrono::seconds(40), "sending the values"},
        };
    for (const auto& c : cases) {
        // The first case uses the controller that the test framework's own SetUp() call made. Each
        // round ends by destroying it, so later cases have to build a new one and reach the set-up
        // window again.
        if (!controller) SetUp();
        services.alerts.shown.clear();
        startWith("high", "45");
        for (const std::string& r : c.replies) reply(r);
        sent();
        // The timer's delay is in milliseconds and the expected value in seconds; chrono converts
        // them before comparing, so 75000 ms equals 75 s.
        EXPECT_EQ(fireLast(), c.deadline) << c.name;
        ASSERT_EQ(alertMessages(), std::vector<std::string>{"Reader not answering"}) << c.name;
        EXPECT_NE(services.alerts.shown[0].informative.find(c.words), std::string::npos) << c.name;
        EXPECT_TRUE(sent().empty()) << c.name << ": nothing more goes out";
        EXPECT_TRUE(windows.MeasureButton.isEnabled()) << c.name;
        EXPECT_TRUE(windows.loadButton.isEnabled()) << c.name;
        EXPECT_EQ(windows.InitInfo.text(), "") << c.name;
        // A late answer changes nothing.
        reply(aReadOut());
        // The read-out belongs to a run already given up, so it must not open the grid.
        EXPECT_FALSE(windows.measurement.isVisible()) << c.name;
        MyVariables::reset();
        controller.reset();
    }
}

TEST_F(Deadlines, AnAnswerInTimeDisarmsTheDeadline) {
    startWith("---", "30");
    reply("YIer00\r");
    reply("MNer00\r");
    reply(aReadOut());
    // Fires the timers of all the steps passed, not just the last one; each has to find its step
    // answered and stay silent.
    services.timers.fireAll();
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_TRUE(windows.measurement.isVisible());
}

}  // namespace
