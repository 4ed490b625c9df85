/*
 * Stores what the controller reports and passes some of it on through callbacks. Each event first
 * updates its value or calls its own callback, and only then wakes the session, which therefore
 * finds the new state.
 */
#include "cli/run_events.h"

namespace cli {

void RunEvents::mark() {
    // `wavelengths` keeps its old values; this flag tells whether they are fresh.
    filtersSeen = false;
    movedOut.reset();
    taken.reset();
    closedSeen = false;
}

void RunEvents::tell() const {
    if (changed) changed();
}

void RunEvents::readerFound(const std::string& port, const std::string& stableName) {
    readerLabel = stableName.empty() ? port : port + " (" + stableName + ")";
    if (found) found(*readerLabel);
    tell();
}

// The parameter hides the `found` callback, which is not called here.
void RunEvents::filtersKnown(const std::array<std::string, 6>& found) {
    wavelengths = found;
    filtersSeen = true;
    tell();
}

void RunEvents::phaseEntered(app::RunPhase step, std::chrono::milliseconds expected) {
    if (phase) phase(step, expected);
    tell();
}

void RunEvents::plateMoved(bool out) {
    movedOut = out;
    // A closing noted before this move no longer counts.
    closedSeen = false;
    tell();
}

void RunEvents::closed() {
    closedSeen = true;
    tell();
}

void RunEvents::readOutTaken(const core::ReadOut& read) {
    taken = read;
    closedSeen = false;
    tell();
}

void RunEvents::faulted(app::FaultCode code, const std::string& text) {
    if (fault) fault(code, text);
    tell();
}

}  // namespace cli
