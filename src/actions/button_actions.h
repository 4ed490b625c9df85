#pragma once
// The actions of the windows' buttons around a measurement: measure, cancel
// the set-up, plate in and out, the settings window, the calibration switch.
#include "core/host.h"

namespace actions {

// Flips MeasureButton, SettingsButton and loadButton, each by itself.
void switchButtonState(const core::Outlets& outlets);
void measure(core::Host& host);
void cancelSetup(core::Host& host);
void toggleSettingsWindow(const core::Outlets& outlets);
void calibOnStartSwitch(core::Host& host);
void movePlateIn(core::Host& host);
void movePlateOut(core::Host& host);

}  // namespace actions
