#pragma once
// The test plays the reader on a pseudo-terminal: the real program is
// attached to it and has its probe answered; what follows is the test's.
#include <string>
#include <vector>

#include "e2e/fault_tour_fixture.h"
#include "support/pty_peer.h"

namespace fault_tour {

class PlayedReader : public FaultTour {
protected:
    void SetUp() override;
    // Reads from the device's end until `text` has come after what was seen before.
    bool waitForText(const std::string& text, std::chrono::milliseconds limit = 20s);
    // The six queries of the filter check answered, in the pieces given,
    // once the check is over and the program waits in its own event loop.
    void answerFilters(const std::vector<std::string>& pieces);

    testing_support::PtyPeer reader;

private:
    std::string seen_;
};

}  // namespace fault_tour
