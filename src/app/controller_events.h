#pragma once
// What the controller tells its front ends, as values: a front end renders
// these and never reads the controller's texts back.
#include <array>
#include <chrono>
#include <string>

#include "core/read_out.h"
#include "protocol/commands.h"
#include "protocol/dispatcher.h"

namespace app {

// The step of a measurement the reader is working at.
using RunPhase = protocol::WaitingStep;
using FaultCode = protocol::Fault;

class ControllerObserver {
public:
    virtual ~ControllerObserver() = default;
    // The reader answered on this port; `stableName` may be empty.
    virtual void readerFound(const std::string& /*port*/, const std::string& /*stableName*/) {}
    // The six positions' wavelengths as the filter check found them ("" or
    // a text that is no number for an empty position).
    virtual void filtersKnown(const std::array<std::string, 6>& /*wavelengths*/) {}
    // A step of the measurement began, expected to take `expected`.
    virtual void phaseEntered(RunPhase /*phase*/, std::chrono::milliseconds /*expected*/) {}
    // The plate carrier reached its place: out (ready to take a plate) or in.
    virtual void plateMoved(bool /*out*/) {}
    // The reader answered the "OD" that ends a plate-out or a read-out: the
    // exchange with the reader that began with it is over.
    virtual void closed() {}
    // A read-out arrived and was archived; `read.failed` when it could not be decoded.
    virtual void readOutTaken(const core::ReadOut& /*read*/) {}
    // A fault ended the step under way; `text` is the reader's reply for a
    // reader fault. A reader fault is followed by a recalibration and a
    // filter check (filtersKnown again).
    virtual void faulted(FaultCode /*code*/, const std::string& /*text*/) {}
    // The controls that send reader commands are usable again.
    virtual void idle() {}
    // Read `cycle` of `count` of a series is done.
    virtual void seriesProgress(int /*cycle*/, int /*count*/) {}
    // The series ended (after its last read, a stop or a fault).
    virtual void seriesEnded() {}
};

}  // namespace app
