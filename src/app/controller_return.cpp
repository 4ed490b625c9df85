// A reader that comes back: its port reappears after being pulled, or a
// reader is plugged in after "Continue Without Reader".
#include "app/controller.h"
#include "app/run_variables.h"
#include "protocol/operator_alerts.h"

namespace app {

void SerialPortDemoController::probeReturningPorts(const serial::PortList& ports) {
    if (!withoutReader_ || MyVariables::foundReader() || MyVariables::quitFlag()) return;
    // The probe of the start.
    for (const serial::PortPtr& port : ports) {
        if (MyVariables::foundReader()) break;
        probe(port);
    }
}

// True when the operator takes the reader; otherwise its port is let go and
// the program goes on without a reader.
bool SerialPortDemoController::offerReturningReader(serial::Port& port) {
    const int response = runAlert({protocol::kReaderFoundMessage + portLabel(port), protocol::kReaderFoundInformative,
                                   {protocol::kUseReader, protocol::kNotNow}});
    if (response != ui::kFirstButtonResponse) {
        port.setDelegate(nullptr);
        port.close();
        if (serialPort_.get() == &port) serialPort_.reset();
        dispatcher_.forgetOutstanding();
        consoleLine("Reader on " + port.name() + " not used");
        return false;
    }
    withoutReader_ = false;
    if (outlets_.InitInfo) outlets_.InitInfo->setText(statusText(""));
    return true;
}

}  // namespace app
