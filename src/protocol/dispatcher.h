#pragma once
// The reply dispatcher: looks at the reply buffer after a chunk with a
// carriage return and decides what happens next. It does nothing itself;
// it returns the steps in the order the controller carries them out.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/alerts.h"
#include "core/read_out.h"
#include "protocol/commands.h"
#include "protocol/decoding.h"

namespace protocol {

struct Step {
    enum class Kind {
        Send,           // text: the command
        Wait,           // seconds
        SetStatus,      // text: the status line
        AdoptPort,      // the delivering port is the reader
        CheckFilters,   // the filter check (six queries)
        ShowFilter,     // filter: one filter position decoded
        ShowReadOut,    // readOut: results window shown, grid filled, idle again
        ReadOutFailed,  // text: the raw read-out; the operator is told, idle again
        Alert,          // alert
        Idle,           // the idle controls usable again
        Busy,           // the reader's controls unusable until the next filter check ends
        Log,            // text: one console line
        PlateMoved,     // plateOut: the carrier reached its place (out, or in)
        Closed,         // the "OD" after a plate-out or a read-out was answered
    };
    Kind kind = Kind::Log;
    std::string text;
    int seconds = 0;
    FilterReply filter;
    std::optional<core::ReadOut> readOut;
    ui::Alert alert;
    std::optional<Fault> fault;   // with an alert that tells of a fault
    bool plateOut = false;

    static Step of(Kind kind, std::string text = {}) {
        Step step;
        step.kind = kind;
        step.text = std::move(text);
        return step;
    }
    static Step send(std::string command) { return of(Kind::Send, std::move(command)); }
    static Step wait(int s) {
        Step step = of(Kind::Wait);
        step.seconds = s;
        return step;
    }
    static Step status(std::string text) { return of(Kind::SetStatus, std::move(text)); }
    static Step log(std::string line) { return of(Kind::Log, std::move(line)); }
    static Step showAlert(ui::Alert a, std::optional<Fault> fault = std::nullopt) {
        Step step = of(Kind::Alert);
        step.alert = std::move(a);
        step.fault = fault;
        return step;
    }
    static Step plateMoved(bool out) {
        Step step = of(Kind::PlateMoved);
        step.plateOut = out;
        return step;
    }
};
using Steps = std::vector<Step>;

// What the dispatcher reads besides the buffer.
struct ReplyInputs {
    bool readerFound = false;
    // Titles of the selected items of the two filter pop-ups.
    std::optional<std::string> measurementFilter;
    std::optional<std::string> referenceFilter;
};

// The reader step a measurement is waiting at, for its deadline.
enum class WaitingStep { None, Shaking, PlateInit, Measuring, ReadOut };

class Dispatcher {
public:
    // Every command as it goes out: a reply is acted on only when its
    // command was sent and not answered yet.
    void commandSent(std::string_view command);

    // Decides on the buffer; then drops the replies it held (up to its last
    // carriage return), so the next reply is looked at on its own and the
    // start of one that a piece brought along is kept.
    Steps onReply(std::string& buffer, const ReplyInputs& inputs);

    // A chunk that was not UTF-8 arrived (`endsReply`: it held a carriage
    // return). While a read-out is awaited the read-out is damaged: the
    // steps end the read, and the rest of it is dropped when it comes.
    Steps onDamagedChunk(const std::string& buffer, bool endsReply);

    // The step the measurement waits at, if any.
    WaitingStep waitingStep() const;

    // The reader did not answer in time: everything outstanding is
    // forgotten, so a late reply is ignored.
    Steps onDeadlinePassed(WaitingStep step);

    void forgetOutstanding() { outstanding_.clear(); }

private:
    bool takeOutstanding(std::string_view prefix);
    bool isOutstanding(std::string_view prefix) const;
    Steps successReply(const std::string& buffer, const ReplyInputs& inputs);
    Steps readOut(const std::string& buffer, bool dual);
    Steps faultReply(const std::string& buffer, const ReplyInputs& inputs);

    // Two-letter command prefix → commands sent and not yet answered.
    std::map<std::string, int, std::less<>> outstanding_;
    bool discardRest_ = false;
};

}  // namespace protocol
