/*
 * Connects button presses to host commands, windows and settings. measure takes the host out of
 * idle, sends its two commands and shows the set-up window; cancelSetup closes that window and
 * makes the host idle again.
 */
#include "actions/button_actions.h"

#include "protocol/commands.h"

namespace actions {

void switchButtonState(const core::Outlets& o) {
    // Flipping twice restores the starting state, so an extra or skipped call leaves the buttons
    // reversed.
    for (ui::Button* b : {o.MeasureButton, o.SettingsButton, o.loadButton}) b->setEnabled(!b->isEnabled());
}

void measure(core::Host& host) {
    host.setIdle(false);
    host.sendString(protocol::command::kLN);
    host.sendString(protocol::command::kPlateOut);
    host.checkForStoredSettings();
    host.outlets().MeasNaow->setVisible(true);
    host.outlets().MeasNaow->center();
}

void cancelSetup(core::Host& host) {
    host.outlets().MeasNaow->close();
    host.setIdle(true);
}

void toggleSettingsWindow(const core::Outlets& o) { o.PrefsWindow->setVisible(!o.PrefsWindow->isVisible()); }

void calibOnStartSwitch(core::Host& host) {
    const int state = host.outlets().calibOnStart->state();
    host.settings().setInteger(core::kCalibOnStart, state);
    host.consoleLine("calib-start " + std::to_string(state) + " stored");
}

void movePlateIn(core::Host& host) { host.sendString(protocol::command::kPlateIn); }
void movePlateOut(core::Host& host) { host.sendString(protocol::command::kPlateOut); }

}  // namespace actions
