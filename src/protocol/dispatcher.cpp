#include "protocol/dispatcher.h"

#include <cctype>

#include "protocol/commands.h"
#include "protocol/deadlines.h"
#include "protocol/operator_alerts.h"

namespace protocol {

namespace {

bool has(std::string_view buffer, std::string_view part) { return buffer.find(part) != std::string_view::npos; }

// The two letters of the command a reply answers: they stand right before
// its status code.
std::string answeredPrefix(std::string_view buffer, std::string_view marker) {
    const size_t at = buffer.find(marker);
    if (at == std::string_view::npos || at < 2) return {};
    return std::string(buffer.substr(at - 2, 2));
}

// The two letters before a status code "er" + two digits, or "".
std::string faultPrefix(std::string_view buffer) {
    for (size_t at = buffer.find("er"); at != std::string_view::npos; at = buffer.find("er", at + 1)) {
        if (at + 4 > buffer.size() || at < 2) continue;
        if (std::isdigit(static_cast<unsigned char>(buffer[at + 2])) &&
            std::isdigit(static_cast<unsigned char>(buffer[at + 3])))
            return std::string(buffer.substr(at - 2, 2));
    }
    return {};
}

// Drops what has been handled: everything up to the last carriage return.
void dropHandled(std::string& buffer) {
    const size_t cr = buffer.rfind('\r');
    if (cr != std::string::npos) buffer.erase(0, cr + 1);
}

Steps incompleteReadOut(std::string raw) {
    // The previous result stays; the operator is told to measure again.
    return {Step::of(Step::Kind::ReadOutFailed, std::move(raw)),
            Step::showAlert(kIncompleteReadout, Fault::IncompleteReadOut), Step::of(Step::Kind::Idle),
            Step::status(""), Step::send(command::kOD)};
}

}  // namespace

void Dispatcher::commandSent(std::string_view command) {
    if (command.size() >= 2) ++outstanding_[std::string(command.substr(0, 2))];
}

bool Dispatcher::isOutstanding(std::string_view prefix) const {
    const auto it = outstanding_.find(prefix);
    return it != outstanding_.end() && it->second > 0;
}

bool Dispatcher::takeOutstanding(std::string_view prefix) {
    const auto it = outstanding_.find(prefix);
    if (it == outstanding_.end() || it->second == 0) return false;
    if (--it->second == 0) outstanding_.erase(it);
    return true;
}

WaitingStep Dispatcher::waitingStep() const {
    if (isOutstanding("RN") || isOutstanding("RD")) return WaitingStep::ReadOut;
    if (isOutstanding("MN") || isOutstanding("MD")) return WaitingStep::Measuring;
    if (isOutstanding("YI")) return WaitingStep::PlateInit;
    if (isOutstanding("SP")) return WaitingStep::Shaking;
    return WaitingStep::None;
}

Steps Dispatcher::onReply(std::string& buffer, const ReplyInputs& inputs) {
    if (discardRest_) {
        // The rest of a read-out whose earlier piece was damaged.
        discardRest_ = false;
        dropHandled(buffer);
        Steps steps{Step::log("Dropped the rest of a damaged read-out")};
        if (buffer.empty()) return steps;
    }
    if (has(buffer, reply::kSuccess)) {
        // The steps may send commands; their replies come in later calls.
        // The start of the next reply, when a piece brought it along, stays.
        const std::string reply = buffer;
        dropHandled(buffer);
        return successReply(reply, inputs);
    }
    Steps steps = faultReply(buffer, inputs);
    dropHandled(buffer);
    return steps;
}

Steps Dispatcher::successReply(const std::string& buffer, const ReplyInputs& inputs) {
    struct Row {
        std::string_view marker;
        std::string_view prefix;
    };
    static constexpr Row kRows[] = {
        {reply::kShaken, "SP"},      {reply::kPlateReady, "YI"},      {reply::kRecalibrated, "PI"},
        {reply::kProbeAnswer, "RS"}, {reply::kFilter, "RL"},          {reply::kPlateOut8, "RI"},
        {reply::kPlateOut0, "RI"},   {reply::kMeasuredSingle, "MN"},  {reply::kMeasuredDual, "MD"},
        {reply::kReadoutSingle, "RN"}, {reply::kReadoutDual, "RD"},
    };
    const Row* row = nullptr;
    for (const Row& candidate : kRows)
        if (has(buffer, candidate.marker)) {
            row = &candidate;
            break;
        }
    if (!row) {
        // Answers to LN, OD, CD and XSxy: only logged.
        const std::string answered = answeredPrefix(buffer, reply::kSuccess);
        const bool taken = takeOutstanding(answered);
        if (taken && answered == command::kPlateIn) return {Step::log(buffer), Step::plateMoved(false)};
        if (taken && answered == command::kOD) return {Step::log(buffer), Step::of(Step::Kind::Closed)};
        return {Step::log(buffer)};
    }
    if (!takeOutstanding(row->prefix)) return {Step::log("Ignored a reply to a command that was not sent: " + buffer)};

    const std::string_view marker = row->marker;
    if (marker == reply::kShaken)
        return {Step::status(""), Step::send(command::kInitPlate), Step::status("...init Plate...")};
    if (marker == reply::kPlateReady) {
        Steps steps{Step::wait(1), Step::status("...measuring...")};
        if (!inputs.measurementFilter) {
            // Nothing to measure with: say so instead of sending half a command.
            steps.push_back(Step::showAlert(kNoFilter, Fault::NoFilter));
            steps.push_back(Step::status(""));
            steps.push_back(Step::of(Step::Kind::Idle));
            return steps;
        }
        const std::string reference = inputs.referenceFilter.value_or("---");
        steps.push_back(Step::send(reference == "---" ? singleMeasurement(*inputs.measurementFilter)
                                                      : dualMeasurement(*inputs.measurementFilter, reference)));
        return steps;
    }
    if (marker == reply::kRecalibrated) return {Step::wait(1), Step::of(Step::Kind::CheckFilters)};
    if (marker == reply::kProbeAnswer) return {Step::of(Step::Kind::AdoptPort)};
    if (marker == reply::kFilter) {
        const auto filter = parseFilterReply(buffer);
        if (!filter) return {Step::log("Ignored filter reply without a position 1-6: " + buffer)};
        Step step = Step::of(Step::Kind::ShowFilter);
        step.filter = *filter;
        return {step};
    }
    if (marker == reply::kPlateOut8 || marker == reply::kPlateOut0)
        return {Step::plateMoved(true), Step::send(command::kOD)};
    if (marker == reply::kMeasuredSingle) return {Step::wait(1), Step::send(command::kReadSingle), Step::wait(1)};
    if (marker == reply::kMeasuredDual) return {Step::wait(1), Step::send(command::kReadDual), Step::wait(1)};
    return readOut(buffer, marker == reply::kReadoutDual);
}

Steps Dispatcher::readOut(const std::string& buffer, bool dual) {
    auto read = dual ? decodeDualReadout(buffer) : decodeSingleReadout(buffer);
    if (!read) return incompleteReadOut(buffer);
    Step show = Step::of(Step::Kind::ShowReadOut);
    show.readOut = std::move(read);
    return {std::move(show), Step::status(""), Step::send(command::kOD)};
}

Steps Dispatcher::faultReply(const std::string& buffer, const ReplyInputs& inputs) {
    const auto alert = faultAlert(buffer);
    if (!alert) return {Step::of(Step::Kind::AdoptPort)};
    if (!inputs.readerFound) {
        // No reader has been adopted, so no reader was asked anything: this
        // is another device answering the probe. An alert and "PI" would
        // blame the reader for it.
        return {Step::log("Not a reader's reply: " + buffer)};
    }
    // A fault answers a command: one that answers none still unanswered
    // (the rest of a burst after an earlier fault, say) is no new fault.
    const std::string prefix = faultPrefix(buffer);
    if (prefix.empty() ? outstanding_.empty() : !isOutstanding(prefix))
        return {Step::log("Ignored a fault reply to no command: " + buffer)};
    // The dialogue starts again from the recalibration. Outside a run too,
    // nothing is sent to the reader until the filter check after it is done.
    outstanding_.clear();
    return {Step::of(Step::Kind::Busy), Step::showAlert(*alert, readerFault(buffer)), Step::send(command::kRecalibrate)};
}

Steps Dispatcher::onDamagedChunk(const std::string& buffer, bool endsReply) {
    if (waitingStep() != WaitingStep::ReadOut) return {};
    outstanding_.clear();
    // Pieces of the same read-out may still be on their way.
    discardRest_ = !endsReply;
    return incompleteReadOut(buffer);
}

Steps Dispatcher::onDeadlinePassed(WaitingStep step) {
    if (step == WaitingStep::None || step != waitingStep()) return {};
    outstanding_.clear();
    return {Step::showAlert(readerStoppedAnswering(step), Fault::NotAnswering), Step::status(""),
            Step::of(Step::Kind::Idle)};
}

}  // namespace protocol
