/*
 * Renders port errors and port lists as one line of text each, for the console.
 */
#include "link/port.h"

namespace serial {

namespace {
const char* operationName(PortError::Operation op) {
    switch (op) {
    case PortError::Operation::Open: return "open";
    case PortError::Operation::Configure: return "configure";
    case PortError::Operation::ModemLines: return "modem lines";
    case PortError::Operation::Write: return "write";
    case PortError::Operation::Read: return "read";
    case PortError::Operation::Close: return "close";
    }
    return "?";
}
}  // namespace

// Code 13 on opening gives: Error Domain=SerialPort Code=13 "Permission denied" (open)
// UserInfo={path=/dev/ttyUSB0}.
std::string PortError::text() const {
    return std::string("Error Domain=SerialPort Code=") + std::to_string(code) + " \"" + description +
           "\" (" + operationName(operation) + ") UserInfo={path=" + path + "}";
}

// Entries must not be null; an empty list gives "[]".
std::string describePortList(const PortList& ports) {
    std::string out = "[";
    for (size_t i = 0; i < ports.size(); ++i) {
        if (i) out += ", ";
        out += ports[i]->name();
    }
    return out + "]";
}

}  // namespace serial
