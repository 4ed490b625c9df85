#include "qt/modal_gate.h"

#include <QCoreApplication>
#include <QTimer>
#include <utility>
#include <string_view>

#include "core/utf8.h"

namespace ui_qt {

namespace {
bool isText(const QByteArray& bytes) {
    return core::isValidUtf8(std::string_view(bytes.constData(), size_t(bytes.size())));
}
}  // namespace

ModalGate& ModalGate::instance() {
    static ModalGate gate;
    return gate;
}

void ModalGate::deliver(std::function<void()> delivery) {
    if (!holding()) return delivery();
    Held held;
    held.delivery = std::move(delivery);
    pending_.push_back(std::move(held));
}

void ModalGate::deliverData(const void* source, quint64 session, QByteArray chunk,
                            std::function<void(const QByteArray&)> sink) {
    if (!holding()) return sink(chunk);
    const bool text = isText(chunk);
    heldData_ += chunk.size();
    // Text follows text of the same port and session; a chunk that is not
    // text stays on its own, so that it is refused on its own as before.
    if (!pending_.empty()) {
        Held& last = pending_.back();
        if (!last.delivery && last.source == source && last.session == session && last.text && text) {
            last.data.append(chunk);
            return bound();
        }
    }
    Held held;
    held.source = source;
    held.session = session;
    held.text = text;
    held.data = std::move(chunk);
    held.sink = std::move(sink);
    pending_.push_back(std::move(held));
    bound();
}

// Past the bound the oldest held data goes, never part of a character.
void ModalGate::bound() {
    for (auto it = pending_.begin(); heldData_ > kHeldDataLimit && it != pending_.end();) {
        if (it->delivery) {
            ++it;
            continue;
        }
        const qsizetype excess = heldData_ - kHeldDataLimit;
        if (it->data.size() <= excess) {
            heldData_ -= it->data.size();
            it = pending_.erase(it);
            continue;
        }
        qsizetype cut = excess;
        if (it->text)
            while (cut < it->data.size() && (static_cast<unsigned char>(it->data[cut]) & 0xC0) == 0x80) ++cut;
        it->data.remove(0, cut);
        // Now and then a fresh copy, so the memory of what was cut goes back.
        if (it->data.capacity() > 2 * kHeldDataLimit) it->data = QByteArray(it->data.constData(), it->data.size());
        heldData_ -= cut;
        if (it->data.isEmpty()) it = pending_.erase(it);
    }
}

ModalGate::Scope::Scope() {
    ModalGate& gate = instance();
    ++gate.depth_;
    savedPauses_ = std::exchange(gate.pauses_, 0);
}

ModalGate::PauseScope::PauseScope() { ++instance().pauses_; }
ModalGate::PauseScope::~PauseScope() { --instance().pauses_; }

ModalGate::Scope::~Scope() {
    ModalGate& gate = instance();
    gate.pauses_ = savedPauses_;
    if (--gate.depth_ == 0 && !gate.pending_.empty())
        QTimer::singleShot(0, [] { instance().release(); });
}

void ModalGate::release() {
    if (draining_) return;
    draining_ = true;
    // A delivery may open an alert itself; what is left then waits again.
    while (depth_ == 0 && !pending_.empty()) {
        Held next = std::move(pending_.front());
        pending_.pop_front();
        if (next.delivery) {
            next.delivery();
        } else {
            heldData_ -= next.data.size();
            // Replies held together reach the controller one by one, each
            // with its carriage return, as the reader sent them.
            qsizetype from = 0;
            while (from < next.data.size()) {
                const qsizetype cr = next.data.indexOf('\r', from);
                const qsizetype end = cr < 0 ? next.data.size() : cr + 1;
                next.sink(next.data.mid(from, end - from));
                from = end;
            }
        }
    }
    draining_ = false;
}

}  // namespace ui_qt
