#include "serial_qt/serial_line_worker.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/file.h>

#include "serial_qt/line_settings.h"
#include "serial_qt/port_errors.h"

namespace serial_qt {

using Operation = serial::PortError::Operation;

namespace {
// How much longer than the line needs a write may take before it fails.
constexpr qint64 kWriteSpareMs = 2000;

bool isReadSideError(QSerialPort::SerialPortError error) {
    return error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
}

// The far end of a pseudo-terminal (a simulated reader, a serial-over-network
// bridge): Unix98 pty slaves have the majors 136 to 143.
bool isPseudoTerminal(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
}
}  // namespace

SerialLineWorker::SerialLineWorker(std::string path, LineEvents events)
    : path_(std::move(path)), events_(std::move(events)) {
    port_.setPortName(QString::fromStdString(path_));
    connect(&port_, &QSerialPort::readyRead, this, &SerialLineWorker::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLineWorker::onError);
}

bool SerialLineWorker::open(quint64 session) {
    if (port_.isOpen()) return true;
    session_ = session;
    vanishing_ = false;
    prepareLineSettings(port_);

    beginCapture();
    const bool ok = port_.open(QIODevice::ReadWrite);
    Captured failure = endCapture();
    if (!ok) {
        if (failure.error == QSerialPort::NoError) failure = {port_.error(), port_.errorString()};
        port_.clearError();
        report(Operation::Open, failure);
        return false;
    }

    // The lock file and TIOCEXCL that QSerialPort takes do not stop a second
    // opener through another path to the same device, nor one with
    // privileges; an exclusive lock on the device itself does.
    if (::flock(int(port_.handle()), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        beginCapture();
        port_.close();
        endCapture();
        port_.clearError();
        report(Operation::Open, {QSerialPort::PermissionError, QString::fromLocal8Bit(std::strerror(EBUSY))});
        return false;
    }

    std::string reason;
    if (!applyRawMode(int(port_.handle()), reason))
        events_.failed(session_, serial::PortError{Operation::Configure, serial::PortError::Kind::Other, 0, reason, path_});
    events_.opened(session_);

    // Pseudo-terminals have no modem lines, which is as it should be there
    // and not worth a line; on a real device it is one error report, and
    // no reason to give up the port.
    beginCapture();
    const bool dtr = port_.setDataTerminalReady(false);
    const bool rts = port_.setRequestToSend(false);
    const Captured modem = endCapture();
    port_.clearError();
    if ((!dtr || !rts) && !isPseudoTerminal(int(port_.handle()))) report(Operation::ModemLines, modem);
    return true;
}

void SerialLineWorker::close(quint64 session) {
    if (!port_.isOpen()) return;
    session_ = session;
    beginCapture();
    port_.close();
    const Captured failure = endCapture();
    port_.clearError();
    if (failure.error != QSerialPort::NoError) report(Operation::Close, failure);
}

bool SerialLineWorker::send(const QByteArray& bytes) {
    if (!port_.isOpen() || vanishing_) return false;
    // As long as the bytes take on the line, and some time to spare.
    QDeadlineTimer deadline(kWriteSpareMs + bytes.size() * 10 * 1000 / kReaderBaudRate);
    beginCapture();
    bool ok = port_.write(bytes) == bytes.size();
    while (ok && port_.bytesToWrite() > 0) {
        const qint64 left = deadline.remainingTime();
        ok = left > 0 && port_.waitForBytesWritten(int(left));
    }
    Captured failure = endCapture();
    // Waiting for the write also reads; a read error there is the device
    // going away.
    const bool readFailed = isReadSideError(failure.error);
    if (!ok) {
        if (failure.error == QSerialPort::NoError)
            failure = {QSerialPort::TimeoutError, QStringLiteral("Operation timed out")};
        else if (readFailed)
            failure = {QSerialPort::WriteError, port_.errorString()};
        port_.clearError();
        port_.clear(QSerialPort::Output);  // nothing left over goes out later
        report(Operation::Write, failure);
    }
    if (readFailed || hungUp()) noticeVanished();
    return ok;
}

void SerialLineWorker::onReadyRead() {
    if (vanishing_) return;
    const QByteArray bytes = port_.readAll();
    for (qsizetype at = 0; at < bytes.size(); at += kMaxChunkSize)
        events_.received(session_, bytes.mid(at, kMaxChunkSize));
}

void SerialLineWorker::onError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError) return;
    if (capturing_) {
        if (captured_.error == QSerialPort::NoError) captured_ = {error, port_.errorString()};
        return;
    }
    if (error == QSerialPort::TimeoutError || !port_.isOpen()) return;
    // A read notification that finds nothing left to read (a wait inside
    // send() has taken the bytes first) fails with EAGAIN, which QSerialPort
    // reports as a resource error and answers by no longer watching the line
    // for input. The device is still there: watch it again and go on.
    if (error == QSerialPort::ResourceError && port_.errorString() == qt_error_string(EAGAIN) && !hungUp()) {
        port_.clearError();
        port_.setReadBufferSize(port_.readBufferSize());  // re-arms the read notification
        return;
    }
    // Any other error on an open port means the device has gone: a pulled
    // adapter, or a pseudo-terminal whose other end closed (where Qt keeps
    // repeating the read error for as long as the port stays open).
    noticeVanished();
}

void SerialLineWorker::beginCapture() {
    capturing_ = true;
    captured_ = {};
}

SerialLineWorker::Captured SerialLineWorker::endCapture() {
    capturing_ = false;
    return captured_;
}

void SerialLineWorker::report(Operation operation, const Captured& captured) {
    events_.failed(session_, portError(operation, captured.error, captured.reason, path_));
}

bool SerialLineWorker::hungUp() const {
    if (!port_.isOpen()) return false;
    pollfd p{int(port_.handle()), POLLIN | POLLOUT, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void SerialLineWorker::noticeVanished() {
    if (vanishing_) return;
    vanishing_ = true;
    // Closed from the event loop rather than from inside QSerialPort's own
    // notification; until then the repeated errors are ignored.
    const quint64 session = session_;
    QMetaObject::invokeMethod(this, [this, session] { finishVanished(session); }, Qt::QueuedConnection);
}

void SerialLineWorker::finishVanished(quint64 session) {
    if (session != session_ || !port_.isOpen()) return;
    beginCapture();
    port_.close();
    endCapture();
    port_.clearError();
    events_.vanished(session);
}

}  // namespace serial_qt
