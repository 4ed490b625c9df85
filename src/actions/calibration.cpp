#include "actions/calibration.h"

#include "protocol/commands.h"

namespace actions {

void calibrateFilter(core::Host& host, int position) {
    host.setIdle(false);
    host.sendString(protocol::positionCommand(position));
    if (host.runAlert(kExchangeFilter) != ui::kFirstButtonResponse) {
        host.setIdle(true);
        return;
    }
    // Usable again once the filter check after the recalibration ends.
    host.sendString(protocol::command::kRecalibrate);
    host.outlets().InitInfo->setText("...Calibrating...");
}

}  // namespace actions
