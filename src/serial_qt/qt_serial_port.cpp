/*
 * Runs a serial port from the main thread while a SerialLineWorker does the device work on a
 * thread of its own. Opening and sending wait for the worker's answer; closing hands the line over
 * to end by itself. Events come back as queued calls marked with a session number, and pass
 * through the modal gate to the delegate only if that number is still current. A removal may be
 * noticed by the registry or by the line, and removalReported_ makes the two count as one.
 */
#include "serial_qt/qt_serial_port.h"

#include <QPointer>
#include <QThread>
#include <algorithm>
#include <utility>

#include "serial_qt/port_names.h"
#include "serial_qt/serial_line_worker.h"
#include "qtcore/modal_gate.h"

namespace serial_qt {

QtSerialPort::QtSerialPort(std::string path, std::string name)
    : path_(std::move(path)), name_(name.empty() ? terminalNameFor(path_) : std::move(name)) {}

QtSerialPort::~QtSerialPort() {
    // The worker's callbacks hold a plain pointer to this object, so its thread must have ended
    // before the members go.
    retireLine(session_ + 1);
    joinRetired();
}

std::string QtSerialPort::stableName() const { return stableNameFor(path_); }

void QtSerialPort::open() {
    if (open_) return;
    // The device is opened for exclusive use: a line that is still closing
    // it must be done first.
    joinRetired();
    startLine();
    const quint64 session = ++session_;
    bool ok = false;
    // The opened event is queued to this thread while it waits here, so open_ is already set when
    // the delegate hears of the opening.
    runOnLine([&] { ok = line_->open(session); });
    open_ = ok;
    // A device can close without its path leaving /dev, and then devicePresent is not called; a
    // successful open makes the next removal count again.
    if (ok) removalReported_ = false;
}

void QtSerialPort::close() {
    // Advancing the session silences what is still queued from the open line. The worker gets the
    // new number, so an error from the closing itself still reaches the delegate.
    const quint64 session = ++session_;
    open_ = false;
    retireLine(session);
}

// The line closes the device on its own thread and that thread ends; the
// caller does not wait for either (releasing many ports costs it nothing).
// A later open starts a new line.
void QtSerialPort::retireLine(quint64 session) {
    if (!thread_) return;
    SerialLineWorker* line = std::exchange(line_, nullptr);
    QThread* thread = std::exchange(thread_, nullptr);
    retired_.push_back(thread);
    connect(thread, &QThread::finished, this, [this, thread] {
        auto it = std::find(retired_.begin(), retired_.end(), thread);
        // joinRetired may have taken the thread already. Whoever removes it from retired_ deletes
        // it, so it is deleted once.
        if (it == retired_.end()) return;
        retired_.erase(it);
        // The finished signal comes shortly before the thread has really ended, and a QThread must
        // not be deleted while it runs.
        thread->wait();
        delete thread;
    }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(line, [line, session] {
        line->close(session);
        line->deleteLater();  // as its thread finishes
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
}

void QtSerialPort::joinRetired() {
    for (QThread* thread : std::exchange(retired_, {})) {
        thread->wait();
        delete thread;
    }
}

bool QtSerialPort::send(std::string_view bytes) {
    if (!open_ || !line_) return false;
    const QByteArray data(bytes.data(), qsizetype(bytes.size()));
    bool ok = false;
    // Blocks the caller until the bytes are written or the worker's deadline passes: 1152 bytes
    // take 100 ms at 115200 baud, which with 2000 ms to spare allows 2100 ms.
    runOnLine([&] { ok = line_->send(data); });
    return ok;
}

void QtSerialPort::deviceGone() {
    if (removalReported_) return;
    removalReported_ = true;
    QPointer<QtSerialPort> self(this);
    qtcore::ModalGate::instance().deliver([self] {
        if (!self) return;
        if (self->delegate_) self->delegate_->onPortRemoved(*self);
        // Checked again because the delegate may destroy the port while handling the removal.
        if (self) self->close();
    });
}

void QtSerialPort::reportRemovedAtExit() {
    if (!delegate_ || removalReported_) return;
    removalReported_ = true;
    delegate_->onPortRemoved(*this);
    close();
}

void QtSerialPort::startLine() {
    if (thread_) return;
    // The line calls these on its own thread; each one is queued to this
    // object, so they arrive on the main thread in the order they happened.
    LineEvents events;
    events.opened = [this](quint64 session) {
        QMetaObject::invokeMethod(this, [this, session] {
            deliver(session, [this](serial::PortDelegate& d) { d.onPortOpened(*this); });
        }, Qt::QueuedConnection);
    };
    events.received = [this](quint64 session, QByteArray chunk) {
        QMetaObject::invokeMethod(this, [this, session, chunk] { deliverData(session, chunk); }, Qt::QueuedConnection);
    };
    events.failed = [this](quint64 session, serial::PortError error) {
        QMetaObject::invokeMethod(this, [this, session, error] {
            deliver(session, [this, error](serial::PortDelegate& d) { d.onPortError(*this, error); });
        }, Qt::QueuedConnection);
    };
    events.vanished = [this](quint64 session) {
        QMetaObject::invokeMethod(this, [this, session] { lineVanished(session); }, Qt::QueuedConnection);
    };

    thread_ = new QThread;
    thread_->setObjectName(QString::fromStdString("serial " + name_));
    line_ = new SerialLineWorker(path_, std::move(events));
    line_->moveToThread(thread_);
    thread_->start();
}

// Needs a started line and must not be called from the line's own thread, which would wait for
// itself. Because the caller waits, the work may use the caller's local variables by reference.
void QtSerialPort::runOnLine(const std::function<void()>& work) {
    QMetaObject::invokeMethod(line_, work, Qt::BlockingQueuedConnection);
}

void QtSerialPort::deliver(quint64 session, std::function<void(serial::PortDelegate&)> call) {
    QPointer<QtSerialPort> self(this);
    qtcore::ModalGate::instance().deliver([self, session, call = std::move(call)] {
        // Tested when the call is due, not when it is queued, since the port may be closed or
        // reopened while the gate holds it.
        if (!self || self->session_ != session || !self->delegate_) return;
        call(*self->delegate_);
    });
}

void QtSerialPort::deliverData(quint64 session, const QByteArray& chunk) {
    QPointer<QtSerialPort> self(this);
    qtcore::ModalGate::instance().deliverData(this, session, chunk, [self, session](const QByteArray& bytes) {
        if (!self || self->session_ != session || !self->delegate_) return;
        self->delegate_->onDataReceived(*self, std::string_view(bytes.constData(), size_t(bytes.size())));
    });
}

void QtSerialPort::lineVanished(quint64 session) {
    if (session != session_) return;  // closed or reopened meanwhile
    // Set at once, so that send refuses even while the gate still holds back the removal report
    // and the close that follows it.
    open_ = false;
    deviceGone();
}

}  // namespace serial_qt
