/*
 * Turns the given name, remembered adapter and pin into a choice, then filters or reorders the
 * ports by it.
 */
#include "link/reader_choice.h"

#include <algorithm>

namespace serial {

ReaderChoice readerChoice(const char* variable, const std::string& remembered, bool pinned) {
    ReaderChoice choice;
    // A given name wins even over a pinned adapter.
    if (variable && *variable) {
        choice.only = variable;
    } else if (pinned && !remembered.empty()) {
        choice.only = remembered;
    }
    choice.first = choice.only.empty() ? remembered : choice.only;
    return choice;
}

std::string adapterIdentity(const Port& port) {
    const std::string stable = port.stableName();
    return stable.empty() ? port.path() : stable;
}

bool portIsNamed(const Port& port, const std::string& name) {
    // Many ports have an empty stable name, which an empty name would match.
    if (name.empty()) return false;
    return name == port.stableName() || name == port.path() || name == port.name();
}

PortList orderForProbing(const PortList& ports, const ReaderChoice& choice) {
    PortList ordered;
    // If the named port is absent the list is empty, and no other port is tried.
    if (!choice.only.empty()) {
        for (const PortPtr& port : ports)
            if (portIsNamed(*port, choice.only)) ordered.push_back(port);
        return ordered;
    }
    ordered = ports;
    // Stable, so the other ports keep their order.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [&](const PortPtr& port) { return portIsNamed(*port, choice.first); });
    return ordered;
}

}  // namespace serial
