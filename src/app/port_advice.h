#pragma once
#include <string>

#include "link/port.h"

namespace app {

// One line for the operator: the port, the system's reason, and for a
// permission problem the fix.
std::string describeOpenFailure(const std::string& portName, const serial::PortError& error);

}  // namespace app
