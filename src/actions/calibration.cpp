#include "actions/calibration.h"

#include "protocol/commands.h"

namespace actions {

void calibrateFilter(core::Host& host, int position) {
    host.sendString(protocol::positionCommand(position));
    if (host.runAlert(kExchangeFilter) != ui::kFirstButtonResponse) return;
    host.sendString(protocol::command::kRecalibrate);
    host.outlets().InitInfo->setText("...Calibrating...");
}

}  // namespace actions
