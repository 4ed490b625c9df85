#pragma once
// While a modal alert runs its own event loop, reader data and port events
// must wait: the controller handles one event at a time and none during an
// alert. Deliveries from the serial link go through this gate.
//
// What waits is bounded like the reply buffer: consecutive chunks of one
// port are held as one, at most 64 KiB of held data in all, so a device
// that keeps sending while an alert is open costs about what it sent, up to
// the bound. Line noise (text after the last carriage return but for its
// newest 8 KiB, which may be a reply still arriving; data that is not text)
// goes first, the oldest of it first; whole replies go only when
// they alone are over the bound, oldest first and whole (of a reply longer
// than the bound, its oldest text). Held replies reach
// the controller one by one, each ending with its carriage return.
#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

#include "link/receive_side.h"

namespace qtcore {

class ModalGate {
public:
    static constexpr qsizetype kHeldDataLimit = qsizetype(serial::kReplyBufferLimit);
    // Text after the last carriage return up to this length may be a reply
    // still arriving: the bound takes it only after every older reply.
    static constexpr qsizetype kReplyInProgress = 8 * 1024;

    static ModalGate& instance();

    // Runs `delivery` now, or after the last open alert has closed, in order.
    void deliver(std::function<void()> delivery);
    // The same for a received chunk of `source` (a port, during one of its
    // sessions): `sink` gets it now, or later merged with the chunks of the
    // same source that follow it directly.
    void deliverData(const void* source, quint64 session, QByteArray chunk,
                     std::function<void(const QByteArray&)> sink);

    // Held by an alert for the time of its modal loop.
    // An alert or dialog of its own takes the operator's input, also when
    // it opens in the middle of a pause.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        int savedPauses_ = 0;
    };

    bool isClosed() const { return depth_ > 0; }

    // Held by the dialogue's pause (with a Scope): what stands for the
    // operator's input (the test driver) waits until it is over, as real
    // input does.
    //
    // The operator's input that arrives during the pause is thrown away,
    // not held for later: it was meant for what the window showed before
    // the pause, which the pause is changing. Only what `setKeptInput`
    // names (closing the main window, Quit) acts, after the pause.
    class PauseScope {
    public:
        PauseScope();
        ~PauseScope();
        PauseScope(const PauseScope&) = delete;
        PauseScope& operator=(const PauseScope&) = delete;
    };
    bool isPausing() const { return pauses_ > 0; }
    // For input during a pause: what to do once the pause is over, or
    // nothing when the input is to be thrown away.
    using KeptInput = std::function<std::function<void()>(QObject* receiver, QEvent* event)>;
    void setKeptInput(KeptInput keep) { keptInput_ = std::move(keep); }
    // True when the event, sent during a pause, was operator input and has
    // been dealt with (thrown away, or kept for after the pause).
    bool takeInputDuringPause(QObject* receiver, QEvent* event);
    // The same for an event that a request of assistive technology caused
    // during a pause (a screen reader's "press" on Quit closes the window):
    // kept when `setKeptInput` names it, else thrown away.
    void takeAssistedInput(QObject* receiver, QEvent* event);
    // Runs the input kept through the pauses: by itself once no pause or
    // alert holds the program, or where the program takes input on purpose.
    void runKeptInput();
    size_t keptInputs() const { return kept_.size(); }
    // Bytes of reader data waiting.
    qsizetype heldData() const { return heldData_; }
    // Events and runs of reader data waiting.
    size_t heldDeliveries() const { return pending_.size(); }
    // Forgets everything that waits, unrun: at the end of the program, so
    // that what the deliveries hold goes while the program still runs.
    void discardHeld();

private:
    struct Held {
        std::function<void()> delivery;  // an event, or
        const void* source = nullptr;    // data of this source
        quint64 session = 0;
        bool text = false;               // the data is UTF-8 text
        QByteArray data;
        qsizetype replyEnd = 0;          // text: just past its last carriage return
        std::function<void(const QByteArray&)> sink;
    };

    bool holding() const { return depth_ > 0 || draining_ || !pending_.empty(); }
    void bound();
    void release();

    void runKeptInputWhenFree();

    KeptInput keptInput_;
    std::deque<std::function<void()>> kept_;
    QPointer<QObject> inputFilter_;
    int depth_ = 0;
    int pauses_ = 0;
    bool draining_ = false;
    qsizetype heldData_ = 0;
    std::deque<Held> pending_;
};

}  // namespace qtcore
