#pragma once
// While a modal alert runs its own event loop, reader data and port events
// must wait: the controller handles one event at a time and none during an
// alert. Deliveries from the serial link go through this gate.
//
// What waits is bounded like the reply buffer: consecutive chunks of one
// port are held as one, at most 64 KiB of held data in all, the oldest text
// going first, so a device that keeps sending while an alert is open costs
// about what it sent, up to the bound. Held replies reach the controller
// one by one, each ending with its carriage return.
#include <QByteArray>
#include <QObject>
#include <deque>
#include <functional>

namespace ui_qt {

class ModalGate {
public:
    static constexpr qsizetype kHeldDataLimit = 64 * 1024;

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
    class PauseScope {
    public:
        PauseScope();
        ~PauseScope();
        PauseScope(const PauseScope&) = delete;
        PauseScope& operator=(const PauseScope&) = delete;
    };
    bool isPausing() const { return pauses_ > 0; }
    // Bytes of reader data waiting.
    qsizetype heldData() const { return heldData_; }

private:
    struct Held {
        std::function<void()> delivery;  // an event, or
        const void* source = nullptr;    // data of this source
        quint64 session = 0;
        bool text = false;               // the data is UTF-8 text
        QByteArray data;
        std::function<void(const QByteArray&)> sink;
    };

    bool holding() const { return depth_ > 0 || draining_ || !pending_.empty(); }
    void bound();
    void release();

    int depth_ = 0;
    int pauses_ = 0;
    bool draining_ = false;
    qsizetype heldData_ = 0;
    std::deque<Held> pending_;
};

}  // namespace ui_qt
