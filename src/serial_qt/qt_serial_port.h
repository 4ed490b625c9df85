#pragma once
// A serial port over QSerialPort. The device is read on a thread of the
// port's own; every chunk, and every other callback, reaches the delegate on
// the main thread through the modal gate, in the order it happened. Closing
// ends that thread without waiting for it.
#include <QByteArray>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "link/port.h"

class QThread;

namespace serial_qt {

class SerialLineWorker;

class QtSerialPort : public QObject, public serial::Port {
    Q_OBJECT
public:
    // `name` is the device's terminal name; derived from `path` when empty.
    explicit QtSerialPort(std::string path, std::string name = {});
    ~QtSerialPort() override;

    std::string name() const override { return name_; }
    std::string path() const override { return path_; }
    std::string stableName() const override;

    bool isOpen() const override { return open_; }
    void open() override;
    void close() override;
    bool send(std::string_view bytes) override;

    void setDelegate(serial::PortDelegate* delegate) override { delegate_ = delegate; }
    serial::PortDelegate* delegate() const override { return delegate_; }

    // The device has left the system. The delegate hears onPortRemoved once
    // (however many times this is called and whoever noticed first), then
    // the port is closed.
    void deviceGone();
    // The device is there again: a later removal is reported anew.
    void devicePresent() { removalReported_ = false; }
    // When the application quits: reports the removal at once, unless it
    // has been reported already or nobody listens, then closes the port.
    void reportRemovedAtExit();

private:
    void startLine();
    void retireLine(quint64 session);
    // Waits for the lines that are closing to end.
    void joinRetired();
    void runOnLine(const std::function<void()>& work);
    // Hands `call` to the delegate on the main thread, unless the port has
    // been closed or reopened since `session` by the time it is due.
    void deliver(quint64 session, std::function<void(serial::PortDelegate&)> call);
    // A received chunk, which the gate may merge with the next while held.
    void deliverData(quint64 session, const QByteArray& chunk);
    void lineVanished(quint64 session);

    std::string path_;
    std::string name_;
    serial::PortDelegate* delegate_ = nullptr;
    bool open_ = false;
    bool removalReported_ = false;
    // Advances on every open and close; what an earlier one left queued is
    // no longer delivered.
    quint64 session_ = 0;
    QThread* thread_ = nullptr;
    SerialLineWorker* line_ = nullptr;
    std::vector<QThread*> retired_;
};

}  // namespace serial_qt
