#pragma once
// Alerts the operator meets in more than one place.
#include "core/alerts.h"

namespace protocol {

inline const ui::Alert kNoFilter{
    "No filter", "The reader reported no usable filter. Check the filters with the filter buttons in the main window.", {}};
inline const ui::Alert kIncompleteReadout{
    "Incomplete read-out", "The reader's data could not be read. Please measure again.", {}};

inline constexpr const char* kNoReaderMessage = "No Reader found";
inline constexpr const char* kNoReaderInformative = "Please (re-)connect Reader to USB and power and restart";
// The second button of "No Reader found": the archive and the files stay usable.
inline constexpr const char* kContinueWithoutReader = "Continue Without Reader";
inline constexpr const char* kNoReaderConnected = "No reader connected";

// A reader that answers on a port plugged in while the program works
// without one: "Reader found on ttyUSB0", then whether to use it.
inline constexpr const char* kReaderFoundMessage = "Reader found on ";
inline constexpr const char* kReaderFoundInformative =
    "Use it now? Its filters are checked first, as at the start.";
inline constexpr const char* kUseReader = "Use Reader";
inline constexpr const char* kNotNow = "Not Now";

}  // namespace protocol
