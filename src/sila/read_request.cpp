/*
 * Checks a client's read request against the reader's filters and fixed limits, without touching
 * the reader. filterNanometres turns the reader's reported texts into whole nanometres, and
 * validate compares the request with such numbers. The first rule broken gives the answer, naming
 * its parameter.
 */
#include "sila/read_request.h"

#include <algorithm>

#include "protocol/decoding.h"

namespace sila {

namespace {
// Skips empty positions: 405, 0, 450, 0, 0, 0 becomes "405, 450".
std::string filterList(const std::array<int, 6>& filters) {
    std::string out;
    for (int f : filters)
        if (f > 0) out += (out.empty() ? "" : ", ") + std::to_string(f);
    return out.empty() ? "none" : out;
}
}  // namespace

int filterNanometres(const std::string& reported) {
    if (!protocol::isUsableWavelength(reported)) return 0;
    try {
        // stoi throws on text without a leading number and on one too large for int; both count as
        // no filter, as does a negative number.
        return std::max(0, std::stoi(reported));
    } catch (...) {
        return 0;
    }
}

std::optional<Invalid> validate(const ReadRequest& r, const std::array<int, 6>& filters, bool series) {
    // The nm > 0 test keeps a request for 0 from matching an empty position.
    const auto has = [&](int nm) { return nm > 0 && std::find(filters.begin(), filters.end(), nm) != filters.end(); };
    if (!has(r.measurementFilter))
        return Invalid{"MeasurementFilter", "The reader has no " + std::to_string(r.measurementFilter) +
                                                " nm filter; it has " + filterList(filters) + "."};
    if (r.referenceFilter != 0 && !has(r.referenceFilter))
        return Invalid{"ReferenceFilter", "The reader has no " + std::to_string(r.referenceFilter) +
                                              " nm filter; it has " + filterList(filters) + " (0 for none)."};
    static const std::array<std::string, 5> kModes{"none", "low", "medium", "high", "wide"};
    if (std::find(kModes.begin(), kModes.end(), r.shakingMode) == kModes.end())
        return Invalid{"ShakingMode", "One of none, low, medium, high, wide."};
    // Without shaking a time is refused too: "none" with 5 fails, as does "low" with 0.
    if (r.shakingMode == "none" ? r.shakingSeconds != 0 : (r.shakingSeconds < 1 || r.shakingSeconds > 999))
        return Invalid{"ShakingSeconds", "0 without shaking, else a whole number of seconds from 1 to 999."};
    if (series && (r.count < 1 || r.count > kMaxSeriesCount))
        return Invalid{"Count", "From 1 to " + std::to_string(kMaxSeriesCount) + " reads."};
    if (series && (r.intervalSeconds < 0 || r.intervalSeconds > kMaxIntervalSeconds))
        return Invalid{"IntervalSeconds", "From 0 to " + std::to_string(kMaxIntervalSeconds) + " seconds."};
    return std::nullopt;
}

}  // namespace sila
