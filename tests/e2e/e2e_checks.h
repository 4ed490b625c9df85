#pragma once
// Small checks shared by the end-to-end tests: the "No Reader found" alert,
// what a simulated device saw, and whether a device is free again.
#include <QSerialPort>
#include <QString>

#include <algorithm>
#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/qt_events.h"

namespace e2e {

inline const std::string kNoReaderMessage = "No Reader found";
inline const std::string kNoReaderInformative = "Please (re-)connect Reader to USB and power and restart";
// OK ends the program; the second button goes on without a reader.
inline const std::vector<std::string> kNoReaderButtons = {"OK", "Continue Without Reader"};
inline const std::vector<std::string> kFilterCheck = {"RLsf1", "RLsf2", "RLsf3", "RLsf4", "RLsf5", "RLsf6"};

// The open alert's message and informative text, without its buttons.
struct AlertTexts {
    std::string message;
    std::string informative;
};

inline AlertTexts textsOf(const std::string& alert) {
    const auto parts = split(alert, '\t');
    return {parts.size() > 0 ? parts[0] : "", parts.size() > 1 ? parts[1] : ""};
}

// The driver writes line breaks in alert texts as "\n".
inline std::string escapedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += (out.empty() ? "" : "\\n") + line;
    return out;
}

inline int countOf(const std::vector<std::string>& items, const std::string& item) {
    return int(std::count(items.begin(), items.end(), item));
}

// The kinds of the device's log in order, e.g. CONNECT, RX, TX, HANGUP.
inline std::vector<std::string> kindsSeen(const Simulator& sim) {
    std::vector<std::string> kinds;
    for (const WireEvent& e : sim.log()) kinds.push_back(e.kind);
    return kinds;
}

// Waits until the device's log holds `kind` `count` times.
inline bool waitForEvent(Simulator& sim, const std::string& kind, std::chrono::milliseconds limit = 15s,
                         int count = 1) {
    return testing_support::processEventsUntil([&] { return countOf(kindsSeen(sim), kind) >= count; }, limit);
}

// The device is not held by anybody: another program may open it for
// itself alone.
inline bool canOpenExclusively(const QString& path) {
    QSerialPort port(path);
    const bool opened = port.open(QIODevice::ReadWrite);
    port.close();
    return opened;
}

}  // namespace e2e
