#pragma once
// What a client asks a read to be, and whether the reader can do it: plain
// values, decided before anything is sent.
#include <array>
#include <optional>
#include <string>

namespace sila {

struct ReadRequest {
    int measurementFilter = 0;     // nm
    int referenceFilter = 0;       // nm, 0 for none
    std::string shakingMode = "none";   // "none", "low", "medium", "high", "wide"
    int shakingSeconds = 0;
    int count = 1;                 // reads of a series
    int intervalSeconds = 0;
};

struct Invalid {
    std::string parameter;   // the parameter's identifier
    std::string message;
};

inline constexpr int kMaxSeriesCount = 1000;
inline constexpr int kMaxIntervalSeconds = 24 * 3600;

// Nothing when the reader can read so with these filters (nm, 0 for an
// empty position).
std::optional<Invalid> validate(const ReadRequest& request, const std::array<int, 6>& filters, bool series);

// The wavelength of a filter position as the reader reported it, 0 when
// the position holds no usable filter.
int filterNanometres(const std::string& reported);

}  // namespace sila
