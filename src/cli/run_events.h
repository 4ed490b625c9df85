#pragma once
// What the controller told the command line during a run, kept as values
// for the session's waits; every event wakes the session.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/controller_events.h"
#include "core/read_out.h"

namespace cli {

class RunEvents : public app::ControllerObserver {
public:
    // Called after each event has been noted.
    std::function<void()> changed;
    // The reader answered on the port of this label.
    std::function<void(const std::string&)> found;
    // A step of the measurement began, expected to take this long.
    std::function<void(app::RunPhase, std::chrono::milliseconds)> phase;
    // A fault; the text is the reader's reply for a reader fault.
    std::function<void(app::FaultCode, const std::string&)> fault;

    // Forgets what the previous exchange brought (not the reader's port).
    void mark();

    std::optional<std::string> readerLabel;   // "port" or "port (stable name)" once found
    bool filtersSeen = false;                 // a filter check ended since the mark
    std::array<std::string, 6> wavelengths;   // the positions' as the last filter check found them
    std::optional<bool> movedOut;             // where the carrier went since the mark
    std::optional<core::ReadOut> taken;       // the record that arrived since the mark
    bool closedSeen = false;                  // the closing "OD" was answered after the last move or read-out

    void readerFound(const std::string& port, const std::string& stableName) override;
    void filtersKnown(const std::array<std::string, 6>& wavelengths) override;
    void phaseEntered(app::RunPhase step, std::chrono::milliseconds expected) override;
    void plateMoved(bool out) override;
    void closed() override;
    void readOutTaken(const core::ReadOut& read) override;
    void faulted(app::FaultCode code, const std::string& text) override;

private:
    void tell() const;
};

}  // namespace cli
