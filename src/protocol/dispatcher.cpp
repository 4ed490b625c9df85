#include "protocol/dispatcher.h"

#include "app/my_variables.h"
#include "protocol/operator_alerts.h"
#include "protocol/commands.h"
#include "protocol/decoding.h"

namespace protocol {

namespace {

bool has(const std::string& buffer, std::string_view part) { return buffer.find(part) != std::string::npos; }

// After a run that could not finish, the idle buttons become usable again.
void backToIdle(core::Host& host) {
    if (!host.outlets().MeasureButton->isEnabled()) host.switchButtonState();
}

void startMeasurement(core::Host& host) {
    host.waitSeconds(1);
    const core::Outlets& o = host.outlets();
    o.InitInfo->setText("...measuring...");
    const auto filter = o.WaveLengthDropButton->selectedTitle();
    if (!filter) {
        // Nothing to measure with: say so instead of sending half a command.
        host.runAlert(app::kNoFilter);
        o.InitInfo->setText("");
        backToIdle(host);
        return;
    }
    const std::string reference = o.ReferenceWLbutton->selectedTitle().value_or("---");
    if (reference == "---")
        host.sendString(singleMeasurement(*filter));
    else
        host.sendString(dualMeasurement(*filter, reference));
}

void readout(const std::string& buffer, bool dual, core::Host& host) {
    const core::Outlets& o = host.outlets();
    const auto cells = dual ? parseDualReadout(buffer) : parseSingleReadout(buffer);
    if (!cells) {
        // The previous result stays; the operator is told to measure again.
        host.runAlert(app::kIncompleteReadout);
        backToIdle(host);
        o.InitInfo->setText("");
        host.sendString(command::kOD);
        return;
    }
    o.measurement->setVisible(true);
    host.switchButtonState();
    applyReadout(*cells, host.now(), o, host.grid());
    o.InitInfo->setText("");
    host.sendString(command::kOD);
}

void filterReply(const std::string& buffer, core::Host& host) {
    const auto reply = parseFilterReply(buffer);
    if (!reply) {
        host.consoleLine("Ignored filter reply without a position 1-6: " + buffer);
        return;
    }
    applyFilterReply(*reply, host.outlets(), MyVariables::filterWavelengths(), host.WLbuttons());
}

void successReply(const std::string& buffer, serial::Port& port, core::Host& host) {
    const core::Outlets& o = host.outlets();
    if (has(buffer, reply::kShaken)) {
        o.InitInfo->setText("");
        host.sendString(command::kInitPlate);
        o.InitInfo->setText("...init Plate...");
    } else if (has(buffer, reply::kPlateReady)) {
        startMeasurement(host);
    } else if (has(buffer, reply::kRecalibrated)) {
        host.waitSeconds(1);
        host.findLCs();
    } else if (has(buffer, reply::kProbeAnswer)) {
        host.hasFoundAReaderWithSerialport(port);
    } else if (has(buffer, reply::kFilter)) {
        filterReply(buffer, host);
    } else if (has(buffer, reply::kPlateOut8) || has(buffer, reply::kPlateOut0)) {
        host.sendString(command::kOD);
    } else if (has(buffer, reply::kMeasuredSingle)) {
        host.waitSeconds(1);
        host.sendString(command::kReadSingle);
        host.waitSeconds(1);
    } else if (has(buffer, reply::kMeasuredDual)) {
        host.waitSeconds(1);
        host.sendString(command::kReadDual);
        host.waitSeconds(1);
    } else if (has(buffer, reply::kReadoutSingle)) {
        readout(buffer, false, host);
    } else if (has(buffer, reply::kReadoutDual)) {
        readout(buffer, true, host);
    } else {
        host.consoleLine(buffer);
    }
}

}  // namespace

void dispatchReply(std::string& buffer, serial::Port& port, core::Host& host) {
    if (has(buffer, reply::kSuccess)) {
        // The actions may send commands; their replies come in later calls.
        const std::string reply = buffer;
        successReply(reply, port, host);
        buffer.clear();
        return;
    }
    const auto alert = faultAlert(buffer);
    if (!alert) {
        host.hasFoundAReaderWithSerialport(port);
        return;
    }
    if (!MyVariables::foundReader()) {
        // No reader has been adopted, so no reader was asked anything: this
        // is another device answering the probe. An alert and "PI" would
        // blame the reader for it.
        host.consoleLine("Not a reader's reply: " + buffer);
        buffer.clear();
        return;
    }
    host.runAlert(*alert);
    host.sendString(command::kRecalibrate);
}

}  // namespace protocol
