#pragma once
// While a modal alert runs its own event loop, reader data and port events
// must wait: the controller handles one event at a time and none during an
// alert. Deliveries from the serial link go through this gate.
#include <QObject>
#include <deque>
#include <functional>

namespace ui_qt {

class ModalGate {
public:
    static ModalGate& instance();

    // Runs `delivery` now, or after the last open alert has closed, in order.
    void deliver(std::function<void()> delivery);

    // Held by an alert for the time of its modal loop.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    bool isClosed() const { return depth_ > 0; }

private:
    void release();
    int depth_ = 0;
    bool draining_ = false;
    std::deque<std::function<void()>> pending_;
};

}  // namespace ui_qt
