/*
 * Brings up a private accessibility bus and an X display in a fixed order, then runs a Python
 * probe against them. The constructor starts the launcher on the private session bus,
 * startRegistry() asks that bus for the accessibility bus's address and waits for the registry to
 * appear there, and Xvfb comes last. The first step that fails writes problem_, which makes
 * isRunning() false, and the later steps are skipped. Waiting goes through processEventsUntil(),
 * so the Qt event loop runs meanwhile.
 */
#include "support/accessibility_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcessEnvironment>

#include "support/qt_events.h"

namespace testing_support {

namespace {

const char* const kLauncher = "/usr/libexec/at-spi-bus-launcher";
const char* const kRegistry = "/usr/libexec/at-spi2-registryd";
// Debian's Python, which has pyatspi (another python3 on PATH may not).
const char* const kPython = "/usr/bin/python3";

// Asks the process to end, and kills it if it is still there after 3 seconds, so a stubborn one
// can hold the caller for about 6 seconds.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

}  // namespace

// Failure is told through problem_, not by an exception, so callers must check isRunning() first.
// What was started before the failure is still ended by the destructor.
AccessibilityBus::AccessibilityBus() {
    ensureCoreApplication();
    if (!session_.isRunning()) {
        problem_ = "no session bus: " + session_.problem();
        return;
    }

    // The launcher puts the accessibility bus's socket under the runtime
    // folder; without a display it tells its address on the session bus only.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", session_.address());
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    env.remove("DISPLAY");
    // An address inherited from the desktop would lead past the private bus to the user's own.
    env.remove("AT_SPI_BUS_ADDRESS");
    launcher_.setProcessEnvironment(env);
    launcher_.setProgram(kLauncher);
    launcher_.setArguments({"--launch-immediately"});
    // What the buses say (notes about file limits and the like) goes to a
    // log, told when they fail.
    launcher_.setStandardOutputFile(QProcess::nullDevice());
    // The log lies in the temporary folder and goes with it; startRegistry() quotes it when no
    // address comes.
    launcher_.setStandardErrorFile(runtime_.filePath("launcher.log"));
    launcher_.start();
    if (!launcher_.waitForStarted(5000)) {
        problem_ = QString(kLauncher) + " did not start: " + launcher_.errorString();
        return;
    }
    if (!startRegistry(env)) return;

    // A display of its own: Xvfb picks a free number and tells it.
    display_.setProgram("Xvfb");
    display_.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    // The display number comes on standard output, so Xvfb's messages must stay apart from it on
    // standard error.
    display_.setProcessChannelMode(QProcess::SeparateChannels);
    display_.start();
    if (!display_.waitForStarted(5000)) {
        problem_ = "Xvfb did not start: " + display_.errorString();
        return;
    }
    // Waiting for a whole line keeps a number that has come in part, such as the "1" of "12", from
    // ending the wait. Xvfb's own end stops it early too.
    processEventsUntil([&] { return display_.canReadLine() || display_.state() == QProcess::NotRunning; },
                       std::chrono::seconds(10));
    const QString number = QString::fromUtf8(display_.readLine()).trimmed();
    if (number.isEmpty()) {
        problem_ = "Xvfb told no display number: " + QString::fromUtf8(display_.readAllStandardError());
        return;
    }
    // Set as the last step: "99" and its newline become ":99". After any earlier failure the name
    // stays empty.
    displayName_ = ":" + number;
}

// The registry daemon, started here rather than by the accessibility bus
// on demand, so that the test ends it (and waits for it) itself.
bool AccessibilityBus::startRegistry(const QProcessEnvironment& env) {
    // Connections are kept by name in Qt, so names of their own keep these two apart from the
    // default session connection.
    const QString session = "accessibility-session-check", a11y = "accessibility-bus-check";
    QDBusConnection sessionBus = QDBusConnection::connectToBus(session_.address(), session);
    QString address;
    processEventsUntil(
        [&] {
            // interface() is null while there is no connection. Returning false here means the
            // question is put again at the next turn, until the 10 seconds are over.
            if (!sessionBus.interface() || !sessionBus.interface()->isServiceRegistered("org.a11y.Bus").value())
                return false;
            QDBusMessage reply = sessionBus.call(
                QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                address = reply.arguments().front().toString();
            return !address.isEmpty();
        },
        std::chrono::seconds(10));
    // Comes before the check, so the connection's name is given back on failure as well.
    QDBusConnection::disconnectFromBus(session);
    if (address.isEmpty()) {
        QFile log(runtime_.filePath("launcher.log"));
        log.open(QIODevice::ReadOnly);
        problem_ = "at-spi-bus-launcher told no accessibility bus on the session bus: " + QString::fromUtf8(log.readAll());
        return false;
    }

    registry_.setProcessEnvironment(env);
    registry_.setProgram(kRegistry);
    registry_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    registry_.start();
    if (!registry_.waitForStarted(5000)) {
        problem_ = QString(kRegistry) + " did not start: " + registry_.errorString();
        return false;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address, a11y);
    // A started process has not necessarily registered yet, and a program looking for the registry
    // before then would not find it. Hence the wait for its name on the bus.
    const bool up = processEventsUntil(
        [&] { return bus.interface() && bus.interface()->isServiceRegistered("org.a11y.atspi.Registry").value(); },
        std::chrono::seconds(10));
    QDBusConnection::disconnectFromBus(a11y);
    if (!up) problem_ = "at-spi2-registryd did not register on the accessibility bus " + address;
    return up;
}

AccessibilityBus::~AccessibilityBus() {
    // Clients go before the bus they use. session_ and runtime_ are declared ahead of the
    // processes, so the session bus and the folder with the sockets outlast them.
    stop(display_);
    stop(registry_);
    stop(launcher_);   // and with it the accessibility bus
}

// The session bus's address is not among these entries; the caller takes it from sessionBus().
QStringList AccessibilityBus::programEnvironment() const {
    return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + displayName_, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
            "QT_ACCESSIBILITY=1", "AT_SPI_BUS_ADDRESS=", "XAUTHORITY="};
}

QProcessEnvironment AccessibilityBus::probeEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", session_.address());
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    env.remove("DISPLAY");
    env.remove("AT_SPI_BUS_ADDRESS");
    // Keeps Python from leaving compiled files in the source tree.
    env.insert("PYTHONDONTWRITEBYTECODE", "1");
    return env;
}

// A probe that could not start is returned as well, in the NotRunning state and not as null.
std::unique_ptr<QProcess> AccessibilityBus::startProbe(const QStringList& arguments) const {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(probeEnvironment());
    process->setProgram(kPython);
    process->setArguments(QStringList{PLATEREADER_SOURCE_DIR "/tests/e2e/atspi_probe.py"} + arguments);
    process->start();
    process->waitForStarted(5000);
    return process;
}

// The status stays -1 when the probe crashes or runs past the limit, so it cannot be taken for an
// exit code of the script.
AccessibilityBus::Answer AccessibilityBus::probe(const QStringList& arguments, std::chrono::milliseconds limit) const {
    std::unique_ptr<QProcess> process = startProbe(arguments);
    Answer answer;
    QByteArray out;
    processEventsUntil(
        [&] {
            // Output is gathered during the run, so what the probe printed before a timeout is
            // still in the answer.
            out += process->readAllStandardOutput();
            return process->state() == QProcess::NotRunning;
        },
        limit);
    if (process->state() != QProcess::NotRunning) {
        stop(*process);
        answer.errors = "probe did not finish\n";
    } else if (process->exitStatus() == QProcess::NormalExit) {
        answer.status = process->exitCode();
    }
    // Takes what arrived after the last turn of the wait, or while stop() was ending the probe.
    out += process->readAllStandardOutput();
    answer.errors += process->readAllStandardError().toStdString();
    // Empty pieces are dropped: "a", a blank line and "b" give two lines, and the final newline
    // adds none.
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty()) answer.lines.push_back(line.toStdString());
    return answer;
}

}  // namespace testing_support
