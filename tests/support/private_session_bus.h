#pragma once
// A session bus of the test's own: a dbus-daemon that only this test uses,
// with no service activation, so nothing of the machine answers on it.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !address_.isEmpty(); }
    // For QDBusConnection::connectToBus or DBUS_SESSION_BUS_ADDRESS.
    const QString& address() const { return address_; }
    // Why it did not start, when it did not.
    const QString& problem() const { return problem_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QString problem_;
};

}  // namespace testing_support
