/*
 * Port delegates and registry observers are called directly from the method that causes the event,
 * so they have run by the time it returns.
 */
#include "doubles/memory_port.h"

#include <algorithm>

namespace serial {

void MemoryPort::open() {
    ++openAttempts;
    if (open_) return;
    // The failure stays set: each later open() reports an error as well.
    if (failOpen_) {
        if (delegate_) delegate_->onPortError(*this, openError_);
        return;
    }
    // Set before the callback, so that a delegate can already send from onPortOpened().
    open_ = true;
    if (delegate_) delegate_->onPortOpened(*this);
}

bool MemoryPort::send(std::string_view bytes) {
    if (!open_) return false;
    written.append(bytes);
    // Sending "AB" and then "C" leaves "ABC" in written, but two entries here.
    writes.emplace_back(bytes);
    return true;
}

void MemoryPort::deliver(std::string_view bytes) {
    if (delegate_) delegate_->onDataReceived(*this, bytes);
}

void MemoryPort::vanish() {
    open_ = false;
    if (delegate_) delegate_->onPortRemoved(*this);
}

void MemoryPortRegistry::removeObserver(PortsObserver* observer) {
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

void MemoryPortRegistry::plugIn(const PortList& added) {
    ports.insert(ports.end(), added.begin(), added.end());
    for (PortsObserver* o : observers) o->serialPortsWereConnected(added);
}

// Each port leaves the list and its own delegate is told before the observers hear of the whole
// batch; no entry may be null.
void MemoryPortRegistry::pull(const PortList& removed) {
    for (const auto& p : removed) {
        ports.erase(std::remove(ports.begin(), ports.end(), p), ports.end());
        if (auto* d = p->delegate()) d->onPortRemoved(*p);
    }
    for (PortsObserver* o : observers) o->serialPortsWereDisconnected(removed);
}

}  // namespace serial
