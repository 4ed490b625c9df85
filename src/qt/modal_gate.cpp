#include "qt/modal_gate.h"

#include <QCoreApplication>
#include <QTimer>

namespace ui_qt {

ModalGate& ModalGate::instance() {
    static ModalGate gate;
    return gate;
}

void ModalGate::deliver(std::function<void()> delivery) {
    if (depth_ > 0 || draining_ || !pending_.empty()) {
        pending_.push_back(std::move(delivery));
        return;
    }
    delivery();
}

ModalGate::Scope::Scope() { ++instance().depth_; }

ModalGate::Scope::~Scope() {
    ModalGate& gate = instance();
    if (--gate.depth_ == 0 && !gate.pending_.empty())
        QTimer::singleShot(0, [] { instance().release(); });
}

void ModalGate::release() {
    if (draining_) return;
    draining_ = true;
    // A delivery may open an alert itself; what is left then waits again.
    while (depth_ == 0 && !pending_.empty()) {
        auto next = std::move(pending_.front());
        pending_.pop_front();
        next();
    }
    draining_ = false;
}

}  // namespace ui_qt
