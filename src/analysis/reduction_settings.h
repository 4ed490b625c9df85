#pragma once
// The reduction options the windows keep in the settings: the curve model
// and the CV limit. What cannot be read counts as not set.
#include "analysis/reduction.h"
#include "core/settings_store.h"

namespace analysis {

ReductionOptions storedReductionOptions(const core::SettingsStore& store);
void storeReductionOptions(core::SettingsStore& store, const ReductionOptions& options);

// The CV limits that make sense: above 0, at most 1000 %.
bool cvLimitUsable(double percent);

}  // namespace analysis
