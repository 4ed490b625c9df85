#pragma once
// End-to-end pieces: the simulated reader and the real program as processes
// of their own, the program driven through its test driver socket as an
// operator would drive its windows.
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// One line of the simulated reader's wire log.
struct WireEvent {
    double time = 0;      // seconds, wall clock
    std::string kind;     // "RX", "TX", "CONNECT", …
    std::string text;
};

class Simulator {
public:
    // Starts plate-reader-sim with a link at `link`, its wire log in
    // `dir`, and the given extra switches (default time scale 0.02).
    Simulator(const QString& link, const QStringList& switches = {}, const QString& timeScale = "0.02");
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    bool started() const { return started_; }
    const QString& link() const { return link_; }
    std::vector<WireEvent> log() const;
    // The commands received, in order.
    std::vector<std::string> received() const;
    // Waits (handling events) until the command has been received `count` times.
    bool waitForCommand(const std::string& command, std::chrono::milliseconds limit = 10s, int count = 1);
    // Makes the device vanish (the link and the pty go away).
    void vanish();
    void stop();
    QProcess& process() { return process_; }

private:
    QString link_, logPath_;
    QProcess process_;
    bool started_ = false;
};

class Application {
public:
    struct Options {
        QStringList ports;                 // PLATEREADER_PORTS
        QString configHome;                // XDG_CONFIG_HOME; a fresh folder when empty
        QString dataHome;                  // default: a folder of the test; the archive lives there
        QString sessionBus;                // DBUS_SESSION_BUS_ADDRESS; none when empty
        QStringList extraEnvironment;      // "NAME=value"
        QString program;                   // default: the built program
        QStringList programPrefix;         // e.g. valgrind and its switches
    };

    explicit Application(const Options& options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // One request to the test driver; waits for the answer.
    std::string request(const std::string& line, std::chrono::milliseconds limit = 10s);
    // Repeats the request until its answer satisfies `ok`.
    bool waitFor(const std::string& line, const std::function<bool(const std::string&)>& ok,
                 std::chrono::milliseconds limit = 20s);
    bool waitForAnswer(const std::string& line, const std::string& answer, std::chrono::milliseconds limit = 20s);
    // The open alert as "message\tinformative\tbuttons", once there is one.
    std::optional<std::string> waitForAlert(std::chrono::milliseconds limit = 20s);
    // Waits for a console line (exact match unless `prefix`).
    bool waitForLine(const std::string& line, std::chrono::milliseconds limit = 20s, bool prefix = false);
    std::vector<std::string> lines();
    // The exit status once the process has ended by itself.
    std::optional<int> waitForExit(std::chrono::milliseconds limit = 20s);
    bool running() const { return process_.state() != QProcess::NotRunning; }
    QProcess& process() { return process_; }
    const QString& configHome() const { return configHome_; }
    const QString& dataHome() const { return dataHome_; }
    // Where the program's test driver listens.
    const QString& driverPath() const { return driverPath_; }
    // The 96 cell texts in row-major order.
    std::vector<std::string> grid();

private:
    bool connectDriver(std::chrono::milliseconds limit);
    void readOutput();

    QTemporaryDir dir_;
    QString configHome_;
    QString dataHome_;
    QString driverPath_;
    QProcess process_;
    QLocalSocket driver_;
    std::string pending_;
    std::vector<std::string> lines_;
};

// A folder for links and logs that lives as long as the test.
class Scratch {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

std::vector<std::string> split(const std::string& text, char separator);

}  // namespace e2e
