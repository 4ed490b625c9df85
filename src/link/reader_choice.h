#pragma once
// Which ports are asked whether they are the reader, and in which order:
// with several readers (or a reader and other serial devices) on one PC,
// a name given by PLATEREADER_READER or --reader, or the adapter the reader
// is pinned to, keeps the search to that one port; otherwise the adapter
// the reader was last found on is asked first.
#include <string>

#include "link/port.h"

namespace serial {

inline constexpr const char* kReaderVariable = "PLATEREADER_READER";

struct ReaderChoice {
    std::string only;    // "": any port
    std::string first;   // "": the system's order
};

// The choice from the variable's value (may be null), the remembered
// adapter and whether the reader is pinned to it.
ReaderChoice readerChoice(const char* variable, const std::string& remembered, bool pinned);

// The identity kept for a port: its stable name, else its path.
std::string adapterIdentity(const Port& port);

// Whether `name` names the port: its stable name, its path or its terminal
// name ("ttyUSB0").
bool portIsNamed(const Port& port, const std::string& name);

// `ports` kept to the chosen one, or with the one to ask first in front.
PortList orderForProbing(const PortList& ports, const ReaderChoice& choice);

}  // namespace serial
