/*
 * Turns each port and registry callback into an Event at the end of one vector, so a test can
 * check the order across kinds as well as the content. The overrides all go through add(), which
 * sets the kind and the port; where a kind carries more, the callback then fills in that one
 * field. The query methods only read the vector, so a test that wants a fresh count clears events
 * itself.
 */
#pragma once
// Records every callback of the ports and of the registry, in one order.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "link/port.h"

namespace link_tests {

struct Event {
    enum class Kind { Opened, Data, Removed, Error, Connected, Disconnected };
    Kind kind;
    // Stays null for Connected and Disconnected, which concern no single port.
    serial::Port* port = nullptr;
    std::string bytes;        // Data
    serial::PortError error;  // Error
    serial::PortList ports;   // Connected, Disconnected
};

inline std::ostream& operator<<(std::ostream& out, Event::Kind kind) {
    // Indexed by the enum's integer value, so the order must match Kind: Removed is 2 and prints
    // names[2].
    static const char* const names[] = {"Opened", "Data", "Removed", "Error", "Connected", "Disconnected"};
    return out << names[static_cast<int>(kind)];
}

class Recorder : public serial::PortDelegate, public serial::PortsObserver {
public:
    std::vector<Event> events;

    void onPortOpened(serial::Port& port) override { add(Event::Kind::Opened, &port); }
    void onDataReceived(serial::Port& port, std::string_view bytes) override {
        // Copies into the event's own string, so the view need not outlive the callback.
        add(Event::Kind::Data, &port).bytes = bytes;
    }
    void onPortRemoved(serial::Port& port) override { add(Event::Kind::Removed, &port); }
    void onPortError(serial::Port& port, const serial::PortError& error) override {
        add(Event::Kind::Error, &port).error = error;
    }
    void serialPortsWereConnected(const serial::PortList& ports) override {
        add(Event::Kind::Connected, nullptr).ports = ports;
    }
    void serialPortsWereDisconnected(const serial::PortList& ports) override {
        add(Event::Kind::Disconnected, nullptr).ports = ports;
    }

    size_t count(Event::Kind kind) const {
        size_t n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
    std::vector<std::string> chunks() const {
        std::vector<std::string> out;
        for (const Event& e : events)
            if (e.kind == Event::Kind::Data) out.push_back(e.bytes);
        return out;
    }
    std::string received() const {
        std::string out;
        // Joining loses the chunk boundaries; compare chunks() where the split matters.
        for (const std::string& chunk : chunks()) out += chunk;
        return out;
    }
    std::vector<Event::Kind> kinds() const {
        std::vector<Event::Kind> out;
        for (const Event& e : events) out.push_back(e.kind);
        return out;
    }

private:
    // The reference is good only until the next push_back, which may move the events, so callers
    // assign through it at once.
    Event& add(Event::Kind kind, serial::Port* port) {
        events.push_back(Event{kind, port, {}, {}, {}});
        return events.back();
    }
};

}  // namespace link_tests
