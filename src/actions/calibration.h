#pragma once
#include "core/host.h"

namespace actions {

// Exchange of the filter at a position (1 … 6): position command, the
// operator's alert, then recalibration.
void calibrateFilter(core::Host& host, int position);

inline const ui::Alert kExchangeFilter{"Remove and insert Filter now", "", {"done"}};

}  // namespace actions
