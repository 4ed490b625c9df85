#include "qtcore/modal_gate.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <utility>
#include <string_view>

#include "core/utf8.h"

namespace qtcore {

namespace {
bool isText(const QByteArray& bytes) {
    return core::isValidUtf8(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// What the window system delivers for the operator's hands.
bool isOperatorInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::Close:
        return event.spontaneous();
    case QEvent::Shortcut:   // always a key the operator pressed
        return true;
    default:
        return false;
    }
}

class PauseInputFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override {
        return ModalGate::instance().takeInputDuringPause(receiver, event);
    }
};
}  // namespace

bool ModalGate::takeInputDuringPause(QObject* receiver, QEvent* event) {
    if (!isPausing() || !isOperatorInput(*event)) return false;
    if (auto later = keptInput_ ? keptInput_(receiver, event) : std::function<void()>()) kept_.push_back(std::move(later));
    // A close that is not taken leaves the window open.
    if (event->type() == QEvent::Close) event->ignore();
    return true;
}

void ModalGate::takeAssistedInput(QObject* receiver, QEvent* event) {
    if (auto later = keptInput_ ? keptInput_(receiver, event) : std::function<void()>()) kept_.push_back(std::move(later));
    if (event->type() == QEvent::Close) event->ignore();
}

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
            if (const qsizetype cr = chunk.lastIndexOf('\r'); cr >= 0) last.replyEnd = last.data.size() + cr + 1;
            last.data.append(chunk);
            return bound();
        }
    }
    Held held;
    held.source = source;
    held.session = session;
    held.text = text;
    held.replyEnd = text ? chunk.lastIndexOf('\r') + 1 : 0;
    held.data = std::move(chunk);
    held.sink = std::move(sink);
    pending_.push_back(std::move(held));
    bound();
}

// Past the bound held data goes, oldest first and never part of a
// character: first noise, then, only when the replies alone are over the
// bound, the oldest replies.
void ModalGate::bound() {
    auto shrunk = [this](Held& held, qsizetype from, qsizetype count) {
        held.data.remove(from, count);
        if (held.replyEnd > from) held.replyEnd = std::max(from, held.replyEnd - count);
        // Now and then a fresh copy, so the memory of what was cut goes back.
        if (held.data.capacity() > 2 * kHeldDataLimit) held.data = QByteArray(held.data.constData(), held.data.size());
        heldData_ -= count;
    };
    // Never part of a character: a cut ends where the next one starts.
    auto characterStart = [](const QByteArray& data, qsizetype at) {
        return qsizetype(core::characterStart(std::string_view(data.constData(), size_t(data.size())), size_t(at)));
    };
    // Noise: what follows the last carriage return, but for a reply that
    // may still be arriving, and data that is not text.
    for (auto it = pending_.begin(); heldData_ > kHeldDataLimit && it != pending_.end();) {
        if (it->delivery) {
            ++it;
            continue;
        }
        const qsizetype tail = it->data.size() - it->replyEnd;
        const qsizetype noise = it->text ? tail - std::min(tail, kReplyInProgress) : tail;
        qsizetype cut = std::min(noise, heldData_ - kHeldDataLimit);
        if (it->text) cut = characterStart(it->data, it->replyEnd + cut) - it->replyEnd;
        if (cut > 0) shrunk(*it, it->replyEnd, cut);
        it = it->data.isEmpty() ? pending_.erase(it) : std::next(it);
    }
    // Then the oldest replies, each whole; of the last one (or of what
    // follows it) only its oldest text, so that its end, which says what it
    // is, stays.
    for (auto it = pending_.begin(); heldData_ > kHeldDataLimit && it != pending_.end();) {
        if (it->delivery) {
            ++it;
            continue;
        }
        const qsizetype size = it->data.size();
        qsizetype cut = std::min(size, heldData_ - kHeldDataLimit);
        const qsizetype lastReply = it->replyEnd >= 2 ? it->data.lastIndexOf('\r', it->replyEnd - 2) + 1 : 0;
        if (cut > 0 && cut < lastReply) cut = it->data.indexOf('\r', cut - 1) + 1;
        if (it->text) cut = characterStart(it->data, cut);
        if (cut > 0) shrunk(*it, 0, cut);
        it = it->data.isEmpty() ? pending_.erase(it) : std::next(it);
    }
}

void ModalGate::discardHeld() {
    // What the deliveries hold (a port, say) goes now, not at the end of
    // the process.
    std::deque<Held> held;
    held.swap(pending_);
    heldData_ = 0;
    held.clear();
}

ModalGate::Scope::Scope() {
    ModalGate& gate = instance();
    ++gate.depth_;
    savedPauses_ = std::exchange(gate.pauses_, 0);
}

ModalGate::PauseScope::PauseScope() {
    ModalGate& gate = instance();
    if (!gate.inputFilter_ && QCoreApplication::instance()) {
        gate.inputFilter_ = new PauseInputFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(gate.inputFilter_);
    }
    ++gate.pauses_;
}
ModalGate::PauseScope::~PauseScope() {
    --instance().pauses_;
    instance().runKeptInputWhenFree();
}

void ModalGate::runKeptInputWhenFree() {
    if (kept_.empty()) return;
    // From the event loop, not from within the dialogue that paused.
    QTimer::singleShot(0, [] {
        ModalGate& gate = instance();
        if (gate.depth_ == 0 && gate.pauses_ == 0) gate.runKeptInput();
    });
}

void ModalGate::runKeptInput() {
    while (!kept_.empty()) {
        std::function<void()> action = std::move(kept_.front());
        kept_.pop_front();
        action();
    }
}

ModalGate::Scope::~Scope() {
    ModalGate& gate = instance();
    gate.pauses_ = savedPauses_;
    if (--gate.depth_ == 0 && !gate.pending_.empty())
        QTimer::singleShot(0, [] { instance().release(); });
    if (gate.depth_ == 0) gate.runKeptInputWhenFree();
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

}  // namespace qtcore
