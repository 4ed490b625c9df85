/*
 * Drives the controller's button handlers directly and checks what they leave behind: commands on
 * the port, widget states, stored settings, alerts and console lines. Most tests start from a
 * controller that has already adopted a reader and knows its filters. The command sender tests at
 * the end build a controller by hand, to look at one command without that start-up.
 */
#include <gtest/gtest.h>

#include "core/settings_store.h"
#include "support/controller_fixture.h"

using testing_support::ControllerFixture;
using Commands = std::vector<std::string>;

// Each test begins with a reader on one port and six reported filter positions: 405 stands at two
// of them and the last two are blank. The tests on stored wavelengths and on filter button titles
// depend on this list.
class Actions : public ControllerFixture {
protected:
    void SetUp() override {
        start(1);
        adopt();
        reportFilters({"405", "450", "405", "620", "   ", "   "});
        // Fetching the sent commands also empties the list, so the tests see only what their own
        // actions send.
        sent();
    }
    core::SettingsStore& store() { return MyVariables::settings(); }
};

// Opening the set-up window already sends two commands and locks the three main buttons.
// Cancelling must undo the lock without sending anything more.
TEST_F(Actions, MeasureThenCancel) {
    controller->Measure();
    EXPECT_EQ(sent(), (Commands{"LN", "RI"}));
    EXPECT_FALSE(windows.MeasureButton.isEnabled());
    EXPECT_FALSE(windows.SettingsButton.isEnabled());
    EXPECT_FALSE(windows.loadButton.isEnabled());
    EXPECT_TRUE(windows.MeasNaow.isVisible());
    EXPECT_EQ(windows.MeasNaow.centerCount, 1);
    controller->cancelButton();
    EXPECT_FALSE(windows.MeasNaow.isVisible());
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
    EXPECT_TRUE(windows.loadButton.isEnabled());
    EXPECT_TRUE(sent().empty());
    // Cancel discards the choices, so nothing may have reached the store.
    EXPECT_FALSE(store().stringForKey(core::kStoredShakeTime));
}

TEST_F(Actions, ClosingTheSetUpWindowActsLikeCancel) {
    controller->Measure();
    // Hides the window by hand before the handler runs, as when the window is closed without the
    // cancel button.
    windows.MeasNaow.setVisible(false);
    controller->measurementSetupClosed();
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
    // The buttons are switched by flipping their state, so an unguarded second call would disable
    // them again.
    controller->measurementSetupClosed();
    EXPECT_TRUE(windows.MeasureButton.isEnabled()) << "a second close flips nothing back";
}

// Measure copies the stored texts into the widgets as they are. Even "abc" comes back as a shaking
// time, since the check of the time belongs to the confirm step.
TEST_F(Actions, StoredChoicesComeBackWhenTheWindowOpens) {
    store().setString(core::kStoredMeasureWL, "405");
    store().setString(core::kStoredRefWL, "---");
    store().setString(core::kStoredShakeMode, "high");
    store().setString(core::kStoredShakeTime, "abc");
    // Starts from another choice, so that finding "---" afterwards shows it was restored.
    windows.ReferenceWLbutton.selectIndex(2);
    controller->Measure();
    // The menu holds 405 at index 0 and at index 2; a search by title that stopped at the first
    // match would give 0.
    EXPECT_EQ(windows.WaveLengthDropButton.selectedIndex(), 2) << "the later of two equal items";
    EXPECT_EQ(windows.ReferenceWLbutton.selectedTitle(), "---");
    EXPECT_EQ(windows.shakingMode.selectedTitle(), "high");
    EXPECT_EQ(windows.shakingTime.text(), "abc");
}

// 999 is not among the reported filters, so the item selected before, index 1 with 450, has to
// stay.
TEST_F(Actions, MissingStoredWavelengthKeepsTheSelection) {
    store().setString(core::kStoredMeasureWL, "999");
    windows.WaveLengthDropButton.selectIndex(1);
    controller->Measure();
    EXPECT_EQ(windows.WaveLengthDropButton.selectedTitle(), "450");
}

// With nothing stored the widgets keep their own defaults, including the time of 30. Confirming
// then writes the three menu titles and the time text, closes the window and goes on to the plate
// initialisation.
TEST_F(Actions, EmptyStoreChangesNothingThenConfirmWritesAllFour) {
    windows.shakingMode.selectIndex(0);
    controller->Measure();
    EXPECT_EQ(windows.shakingTime.text(), "30");
    controller->doit();
    EXPECT_EQ(store().stringForKey(core::kStoredMeasureWL), "405");
    EXPECT_EQ(store().stringForKey(core::kStoredRefWL), "---");
    EXPECT_EQ(store().stringForKey(core::kStoredShakeMode), "---");
    EXPECT_EQ(store().stringForKey(core::kStoredShakeTime), "30");
    EXPECT_FALSE(windows.MeasNaow.isVisible());
    EXPECT_EQ(windows.InitInfo.text(), "...init Plate...");
}

TEST_F(Actions, RefusedTimeKeepsTheWindowOpen) {
    controller->Measure();
    // Drops the commands sent by opening the window, so that the later check for no commands
    // concerns the confirm alone.
    sent();
    windows.shakingMode.selectIndex(1);
    windows.shakingTime.setText("1000");
    controller->doit();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Shaking time error"});
    EXPECT_EQ(services.alerts.shown[0].informative, "Please please enter a number between 1 and 999");
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(windows.MeasNaow.isVisible());
    // The refused text is stored all the same, so it will be shown again when the window next
    // opens.
    EXPECT_EQ(store().stringForKey(core::kStoredShakeTime), "1000");
}

// Filter buttons count from 1 but the position command from 0, so button 4 sends XSxy3.
// Calibration (PI) follows once the alert is answered.
TEST_F(Actions, FilterExchange) {
    controller->filterButtonClick(4);
    ASSERT_EQ(services.alerts.shown.size(), 1u);
    EXPECT_EQ(services.alerts.shown[0].message, "Remove and insert Filter now");
    EXPECT_EQ(services.alerts.shown[0].buttons, std::vector<std::string>{"done"});
    EXPECT_EQ(sent(), (Commands{"XSxy3", "PI"}));
    EXPECT_EQ(windows.InitInfo.text(), "...Calibrating...");
    EXPECT_EQ(windows.WL4button.title(), "620nm");
}

TEST_F(Actions, PositionCommandLeavesBeforeTheAlertOpens) {
    std::string writtenWhenOpen;
    // The hook runs while the alert is open and copies what the port has received by then.
    // Checking after the click could not tell whether the command went out before or after the
    // alert.
    services.alerts.onRun = [&](const ui::Alert&) { writtenWhenOpen = port(0).written; };
    controller->filterButtonClick(6);
    EXPECT_EQ(writtenWhenOpen.substr(writtenWhenOpen.size() - 6), "XSxy5\r");
    // Queues an answer other than "done" for the next alert. The first click had no queued answer
    // and counted as done, which is why PI follows XSxy5 but not XSxy0.
    services.alerts.responses.push_back(1001);
    controller->filterButtonClick(1);
    EXPECT_EQ(sent(), (Commands{"XSxy5", "PI", "XSxy0"})) << "no PI without the done button";
}

// The first call finds the measure button enabled and must leave it so; a check that always
// flipped would disable it. The second call finds the buttons disabled and brings them back.
TEST_F(Actions, FilterCheckFlipsIdleButtonsOnlyWhenMeasureIsDisabled) {
    controller->findLCs();
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
    windows.MeasureButton.setEnabled(false);
    windows.SettingsButton.setEnabled(false);
    windows.loadButton.setEnabled(false);
    controller->findLCs();
    EXPECT_TRUE(windows.MeasureButton.isEnabled());
    EXPECT_TRUE(windows.loadButton.isEnabled());
    // The info text is already cleared when findLCs returns, so the message can only be found as
    // the last but one entry of the history.
    EXPECT_EQ(windows.InitInfo.history.end()[-2], "..checking filters..");
    EXPECT_EQ(windows.InitInfo.text(), "");
    for (auto* b : {&windows.WL1button, &windows.WL6button}) EXPECT_TRUE(b->isEnabled());
}

// The load button starts out different from the other two. Setting all three to one common state
// would fail here, since load has to become enabled while the others become disabled.
TEST_F(Actions, SwitchButtonStateFlipsEachByItself) {
    windows.loadButton.setEnabled(false);
    controller->switchButtonState();
    EXPECT_FALSE(windows.MeasureButton.isEnabled());
    EXPECT_FALSE(windows.SettingsButton.isEnabled());
    EXPECT_TRUE(windows.loadButton.isEnabled());
}

TEST_F(Actions, SettingsWindowPlateAndCalibrateOnStart) {
    controller->settingsButtonClick();
    EXPECT_TRUE(windows.PrefsWindow.isVisible());
    controller->settingsButtonClick();
    EXPECT_FALSE(windows.PrefsWindow.isVisible());

    windows.calibOnStart.setState(1);
    controller->calibOnStartSwitch();
    EXPECT_EQ(store().integerForKey(core::kCalibOnStart), 1);
    EXPECT_EQ(services.console.lines.back(), "calib-start 1 stored");
    windows.calibOnStart.setState(0);
    controller->calibOnStartSwitch();
    EXPECT_EQ(services.console.lines.back(), "calib-start 0 stored");

    controller->movePlateIN();
    controller->movePlateOUT();
    EXPECT_EQ(sent(), (Commands{"CD", "RI"}));
}

// The controller state in MyVariables is shared by the whole program, so tests without the fixture
// reset it before and after. Each command costs a half-second pause, recorded here, even with no
// port to write to.
TEST(CommandSender, NoPortStillLogsAndPauses) {
    MyVariables::reset();
    serial::MemoryPortRegistry registry;
    ui_memory::MemoryPlatform services;
    app::SerialPortDemoController controller(registry, services.platform());
    controller.sendString("LN");
    controller.sendString("");
    EXPECT_EQ(services.console.lines, (std::vector<std::string>{"<-LN", "<-"}));
    EXPECT_EQ(services.pause.durations, std::vector<std::chrono::microseconds>(2, std::chrono::microseconds(500000)));
    MyVariables::reset();
}

TEST(CommandSender, EmptyCommandIsALoneCarriageReturn) {
    MyVariables::reset();
    auto port = std::make_shared<serial::MemoryPort>("ttyUSB0");
    serial::MemoryPortRegistry registry;
    registry.ports = {port};
    ui_memory::MemoryPlatform services;
    app::SerialPortDemoController controller(registry, services.platform());
    // Drops anything written before the command under test, so the comparison covers exactly the
    // bytes of sendString.
    port->written.clear();
    controller.sendString("");
    EXPECT_EQ(port->written, "\r");
    MyVariables::reset();
}
