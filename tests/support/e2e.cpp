/*
 * Runs the simulated reader and the program as child processes and observes both from outside. The
 * simulator is followed through its log file, which is read afresh for each query. The program is
 * followed through its standard output, cut into lines, and through a local socket that takes one
 * request line and gives one answer line. The waits poll through processEventsUntil with a limit,
 * so Qt events keep being handled meanwhile and a missing answer ends as a failed result.
 */
#include "support/e2e.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <csignal>
#include <sstream>

#include "support/qt_events.h"

namespace e2e {

using testing_support::processEventsFor;
using testing_support::processEventsUntil;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline yields no field after a final separator, so it is added here: "a\tb\t" gives "a",
    // "b" and "". An empty text still gives no parts at all.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// --- Simulator --------------------------------------------------------------

Simulator::Simulator(const QString& link, const QStringList& switches, const QString& timeScale) : link_(link) {
    testing_support::ensureCoreApplication();
    logPath_ = link + ".log";
    QStringList args{"--link", link, "--log", logPath_, "--time-scale", timeScale};
    args << switches;
    process_.setProgram(PLATEREADER_SIM_PATH);
    process_.setArguments(args);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    // A running process is not enough: the link must exist too, or a program started next could
    // find no device to open.
    started_ = process_.waitForStarted(5000) &&
               processEventsUntil([this] { return QFileInfo::exists(link_); }, 5s);
}

Simulator::~Simulator() { stop(); }

void Simulator::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    // SIGTERM leaves the simulator three seconds to end by itself; only then is it killed.
    if (!process_.waitForFinished(3000)) process_.kill(), process_.waitForFinished(1000);
}

void Simulator::vanish() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGUSR1);
    process_.waitForFinished(3000);
}

std::vector<WireEvent> Simulator::log() const {
    std::vector<WireEvent> events;
    QFile file(logPath_);
    if (!file.open(QIODevice::ReadOnly)) return events;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const std::string line = raw.toStdString();
        // A line is time, kind and an optional text, parted by single spaces. The text keeps its
        // own spaces: "1.5 RX A B" gives the text "A B", and "1.5 CONNECT" leaves it empty. Lines
        // without a space, such as the empty piece after the last newline, are skipped.
        const size_t a = line.find(' ');
        if (a == std::string::npos) continue;
        const size_t b = line.find(' ', a + 1);
        WireEvent e;
        e.time = std::stod(line.substr(0, a));
        e.kind = line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        if (b != std::string::npos) e.text = line.substr(b + 1);
        events.push_back(e);
    }
    return events;
}

std::vector<std::string> Simulator::received() const {
    std::vector<std::string> commands;
    for (const WireEvent& e : log())
        if (e.kind == "RX") commands.push_back(e.text);
    return commands;
}

bool Simulator::waitForCommand(const std::string& command, std::chrono::milliseconds limit, int count) {
    return processEventsUntil(
        [&] {
            // Counting starts at the beginning of the log, so commands received before this call
            // count as well. To wait for a repetition, pass the total expected, not the number of
            // new ones.
            int seen = 0;
            for (const auto& c : received()) seen += c == command;
            return seen >= count;
        },
        limit);
}

// --- Application --------------------------------------------------------------

Application::Application(const Options& options) {
    testing_support::ensureCoreApplication();
    configHome_ = options.configHome.isEmpty() ? dir_.filePath("config") : options.configHome;
    dataHome_ = options.dataHome.isEmpty() ? dir_.filePath("data") : options.dataHome;
    driverPath_ = dir_.filePath("driver.sock");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PLATEREADER_PORTS", options.ports.join(':'));
    env.insert("PLATEREADER_NO_SYSTEM_PORTS", "1");
    env.insert("PLATEREADER_DRIVER", driverPath_);
    env.insert("PLATEREADER_QT_FILE_DIALOG", "1");
    env.insert("XDG_CONFIG_HOME", configHome_);
    env.insert("XDG_DATA_HOME", dataHome_);
    env.insert("XDG_RUNTIME_DIR", dir_.path());
    // Without a bus of the test's own the address leads nowhere, which keeps the program off the
    // session bus inherited from the environment.
    env.insert("DBUS_SESSION_BUS_ADDRESS", options.sessionBus.isEmpty() ? "unix:path=/nonexistent" : options.sessionBus);
    // These come last so that they override the settings above. Only the first "=" separates:
    // "A=b=c" sets A to "b=c".
    for (const QString& entry : options.extraEnvironment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process_.setProcessEnvironment(env);

    const QString program = options.program.isEmpty() ? QString(PLATEREADER_APP_PATH) : options.program;
    if (options.programPrefix.isEmpty()) {
        process_.setProgram(program);
    } else {
        // With a prefix, its first entry is the process started, and the program's path follows
        // the prefix's other arguments. process_, its exit code and its signals then belong to the
        // prefix command.
        process_.setProgram(options.programPrefix.front());
        process_.setArguments(options.programPrefix.mid(1) << program);
    }
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { readOutput(); });
    process_.start();
    process_.waitForStarted(5000);
}

Application::~Application() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void Application::readOutput() {
    pending_ += process_.readAllStandardOutput().toStdString();
    size_t nl;
    // A chunk may end in the middle of a line. The unfinished rest stays in pending_ until a later
    // read brings its newline.
    while ((nl = pending_.find('\n')) != std::string::npos) {
        lines_.push_back(pending_.substr(0, nl));
        pending_.erase(0, nl + 1);
    }
}

std::vector<std::string> Application::lines() {
    readOutput();
    return lines_;
}

bool Application::connectDriver(std::chrono::milliseconds limit) {
    if (driver_.state() == QLocalSocket::ConnectedState) return true;
    return processEventsUntil(
        [this] {
            if (driver_.state() == QLocalSocket::ConnectedState) return true;
            // Returning true only stops the polling when the program has ended; the state check
            // after the wait turns this case into false.
            if (!running()) return true;
            // QLocalSocket refuses a new connection attempt while an earlier one is pending, so
            // that one is dropped first.
            if (driver_.state() != QLocalSocket::UnconnectedState) driver_.abort();
            driver_.connectToServer(driverPath_);
            if (driver_.waitForConnected(100)) return true;
            processEventsFor(50ms);
            return false;
        },
        limit) && driver_.state() == QLocalSocket::ConnectedState;
}

std::string Application::request(const std::string& line, std::chrono::milliseconds limit) {
    if (!connectDriver(limit)) return "error no driver";
    driver_.write(QByteArray::fromStdString(line + "\n"));
    driver_.flush();
    std::string answer;
    bool have = false;
    processEventsUntil(
        [&] {
            if (have) return true;
            // Once the connection is gone and nothing is left to read, no answer can come. Polling
            // stops with `have` still false, which gives "error no answer" without using up the
            // limit.
            if (driver_.state() != QLocalSocket::ConnectedState && !driver_.bytesAvailable()) return true;
            driver_.waitForReadyRead(20);
            if (!driver_.canReadLine()) return false;
            // canReadLine() has ensured a whole line, so the one character chopped off is its
            // newline.
            answer = driver_.readLine().chopped(1).toStdString();
            have = true;
            return true;
        },
        limit);
    return have ? answer : "error no answer";
}

bool Application::waitFor(const std::string& line, const std::function<bool(const std::string&)>& ok,
                          std::chrono::milliseconds limit) {
    bool met = false;
    // `met` holds on to a success, so evaluating the condition again afterwards sends no further
    // request.
    processEventsUntil([&] { return met = met || ok(request(line)); }, limit);
    return met;
}

bool Application::waitForAnswer(const std::string& line, const std::string& answer, std::chrono::milliseconds limit) {
    return waitFor(line, [&](const std::string& a) { return a == answer; }, limit);
}

std::optional<std::string> Application::waitForAlert(std::chrono::milliseconds limit) {
    std::string alert;
    const bool seen = waitFor("alert", [&](const std::string& a) {
        // "none" and answers beginning with "error" are not alerts; the latter include the texts
        // request() itself returns when it gets no driver or no answer.
        if (a != "none" && a.rfind("error", 0) != 0) alert = a;
        return !alert.empty();
    }, limit);
    if (!seen) return std::nullopt;
    return alert;
}

bool Application::waitForLine(const std::string& wanted, std::chrono::milliseconds limit, bool prefix) {
    return processEventsUntil(
        [&] {
            // The search covers every line since the program started, so one printed before this
            // call satisfies it at once.
            for (const std::string& l : lines())
                if (prefix ? l.rfind(wanted, 0) == 0 : l == wanted) return true;
            return false;
        },
        limit);
}

std::optional<int> Application::waitForExit(std::chrono::milliseconds limit) {
    if (!processEventsUntil([this] { return !running(); }, limit)) return std::nullopt;
    // Collects output that arrived just before the end, so that lines() is complete for the
    // caller.
    readOutput();
    // A crash is reported as -1, while nullopt means the program was still running at the limit.
    if (process_.exitStatus() != QProcess::NormalExit) return -1;
    return process_.exitCode();
}

std::vector<std::string> Application::grid() { return split(request("grid"), '\t'); }

}  // namespace e2e
