#pragma once
// What a thread or a window reports waits, like reader data, for the
// dialogue's pause or an open alert to end, then runs in order.
#include <functional>
#include <utility>

#include "qtcore/modal_gate.h"

namespace qtcore {

inline void later(std::function<void()> delivery) { ModalGate::instance().deliver(std::move(delivery)); }

}  // namespace qtcore
