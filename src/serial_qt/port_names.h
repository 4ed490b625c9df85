#pragma once
// How a serial device is named to the operator.
#include <string>

namespace serial_qt {

// "ttyUSB0" for /dev/ttyUSB0, "pts/3" for /dev/pts/3, and the file name of
// any other path ("reader0" for /tmp/lab/reader0).
std::string terminalNameFor(const std::string& path);

// The /dev/serial/by-id link that leads to the same device as `path`, by
// its file name; for an adapter without a serial number its
// /dev/serial/by-path link; "" when there is neither.
std::string stableNameFor(const std::string& path);

}  // namespace serial_qt
