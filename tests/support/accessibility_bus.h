#pragma once
// An accessibility bus of the test's own, as a desktop session has one for
// its screen reader: on a private session bus, at-spi-bus-launcher starts
// the accessibility bus, at-spi2-registryd serves as its registry, and an
// Xvfb server gives the program a display of its own: Qt's offscreen
// platform has no accessibility bridge, so a program on it shows nothing on
// the bus. probe() runs tests/e2e/atspi_probe.py, which reads the bus as a
// screen reader does.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/private_session_bus.h"

namespace testing_support {

class AccessibilityBus {
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool isRunning() const { return problem_.isEmpty(); }
    const QString& problem() const { return problem_; }
    QString sessionBus() const { return session_.address(); }
    // "NAME=value" entries that put a Qt program on the display with its
    // accessibility bridge on.
    QStringList programEnvironment() const;

    struct Answer {
        int status = -1;
        std::vector<std::string> lines;   // standard output, line by line
        std::string errors;               // standard error
    };
    // Runs the probe with these arguments (the application's name first).
    Answer probe(const QStringList& arguments, std::chrono::milliseconds limit = std::chrono::seconds(60)) const;
    // Starts the probe without waiting for it; the caller reads and ends it.
    std::unique_ptr<QProcess> startProbe(const QStringList& arguments) const;

private:
    QProcessEnvironment probeEnvironment() const;
    bool startRegistry(const QProcessEnvironment& env);

    PrivateSessionBus session_;
    QTemporaryDir runtime_;
    QProcess launcher_;
    QProcess registry_;
    QProcess display_;
    QString displayName_;
    QString problem_;
};

}  // namespace testing_support
