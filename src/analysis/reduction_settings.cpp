/*
 * Reads the curve model and the CV limit from the settings as text and writes them back, keeping
 * the defaults for what is not usable.
 */
#include "analysis/reduction_settings.h"

#include <cmath>

#include "analysis/layout_file.h"

namespace analysis {

bool cvLimitUsable(double percent) { return std::isfinite(percent) && percent > 0.0 && percent <= 1000.0; }

ReductionOptions storedReductionOptions(const core::SettingsStore& store) {
    ReductionOptions options;
    if (const auto model = store.stringForKey(core::kStoredCurveModel)) options.model = curveModelNamed(*model);
    if (const auto text = store.stringForKey(core::kStoredCvLimit))
        if (const auto limit = plainNumber(*text); limit && cvLimitUsable(*limit)) options.cvLimitPercent = *limit;
    return options;
}

void storeReductionOptions(core::SettingsStore& store, const ReductionOptions& options) {
    // Having no chosen model is stored as an empty string, which replaces a model stored earlier.
    store.setString(core::kStoredCurveModel, options.model ? curveModelName(*options.model) : std::string());
    // An unusable limit is not written, so the one stored before stays.
    if (cvLimitUsable(options.cvLimitPercent))
        store.setString(core::kStoredCvLimit, plainNumberText(options.cvLimitPercent));
}

}  // namespace analysis
