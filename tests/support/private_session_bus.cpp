/*
 * Writes a bus configuration into a temporary folder, starts dbus-daemon with it and reads the
 * address it prints. The address doubles as the sign of success: it stays empty on failure, and
 * the problem text then says why.
 */
#include "support/private_session_bus.h"

#include <QFile>

namespace testing_support {

PrivateSessionBus::PrivateSessionBus() {
    const QString config = dir_.filePath("session.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        problem_ = "cannot write " + config;
        return;
    }
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir=%1</listen>\n"
                   "<auth>EXTERNAL</auth>\n"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                   .arg(dir_.path())
                   .toUtf8());
    // Closing flushes the text to disk before the daemon reads it.
    file.close();

    daemon_.setProgram("dbus-daemon");
    // --nofork keeps the daemon our direct child, so the destructor can end it; the address goes
    // to standard output.
    daemon_.setArguments({"--config-file=" + config, "--nofork", "--print-address=1"});
    daemon_.start();
    if (!daemon_.waitForStarted(5000)) {
        problem_ = "dbus-daemon did not start: " + daemon_.errorString();
        return;
    }
    // Output may come in pieces, so this waits for a whole line, giving up after five silent
    // seconds or when the daemon ends.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty()) problem_ = "dbus-daemon printed no address: " + daemon_.readAllStandardError();
}

PrivateSessionBus::~PrivateSessionBus() {
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.terminate();
    if (!daemon_.waitForFinished(3000)) {
        daemon_.kill();
        daemon_.waitForFinished(3000);
    }
}

}  // namespace testing_support
