#pragma once
// The small actions around a measurement.
#include "app/host.h"

namespace actions {

// Flips MeasureButton, SettingsButton and loadButton, each by itself.
void switchButtonState(const app::Outlets& outlets);
void measure(app::Host& host);
void cancelSetup(app::Host& host);
void toggleSettingsWindow(const app::Outlets& outlets);
void calibOnStartSwitch(app::Host& host);
void movePlateIn(app::Host& host);
void movePlateOut(app::Host& host);

}  // namespace actions
