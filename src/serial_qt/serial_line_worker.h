#pragma once
// One serial device driven from a thread of its own, the way a serial
// library reads a device in the background: every read becomes one chunk
// the moment it arrives, however long the main thread is busy.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <functional>
#include <string>

#include "link/port.h"

namespace serial_qt {

// The most one received chunk holds.
inline constexpr qsizetype kMaxChunkSize = 1024;

// What the line tells its owner. Called on the line's thread; `session`
// is the one passed to the open it belongs to.
struct LineEvents {
    std::function<void(quint64 session)> opened;
    std::function<void(quint64 session, QByteArray chunk)> received;
    std::function<void(quint64 session, serial::PortError error)> failed;
    // The device has gone; the line has closed itself.
    std::function<void(quint64 session)> vanished;
};

// Lives on its own thread; its public methods are called there only.
class SerialLineWorker : public QObject {
    Q_OBJECT
public:
    SerialLineWorker(std::string path, LineEvents events);

    bool open(quint64 session);
    // Close errors are reported under `session`.
    void close(quint64 session);
    // Writes everything before returning; false when the port is closed or
    // the write failed.
    bool send(const QByteArray& bytes);

private:
    struct Captured {
        QSerialPort::SerialPortError error = QSerialPort::NoError;
        QString reason;
    };

    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void beginCapture();
    Captured endCapture();
    void report(serial::PortError::Operation operation, const Captured& captured);
    bool hungUp() const;
    void noticeVanished();
    void finishVanished(quint64 session);

    std::string path_;
    LineEvents events_;
    QSerialPort port_{this};
    quint64 session_ = 0;
    bool capturing_ = false;
    Captured captured_;
    bool vanishing_ = false;
};

}  // namespace serial_qt
