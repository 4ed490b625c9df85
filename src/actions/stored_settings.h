#pragma once
#include "core/host.h"

namespace actions {

// Puts the last confirmed choices back into the set-up window.
void checkForStoredSettings(const core::Outlets& outlets, const core::SettingsStore& store);

// Asks the reader which filter sits at each of the six positions.
void findLCs(core::Host& host);

}  // namespace actions
