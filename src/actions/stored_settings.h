#pragma once
#include "app/host.h"

namespace actions {

// Puts the last confirmed choices back into the set-up window.
void checkForStoredSettings(const app::Outlets& outlets, const SettingsStore& store);

// Asks the reader which filter sits at each of the six positions.
void findLCs(app::Host& host);

}  // namespace actions
