#pragma once
// The small actions around a measurement.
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
