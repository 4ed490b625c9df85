/*
 * Runs the command line program as a child process and collects its exit status and both outputs.
 * The constructor builds a closed-off environment and starts the program, wait gathers the result,
 * and the destructor kills whatever still runs. runCli joins these steps for tests that need
 * nothing from the running process.
 */
#include "cli/cli_run.h"

#include <QProcessEnvironment>
#include <sstream>

#include "support/qt_events.h"

namespace cli_test {

CliProcess::CliProcess(const QStringList& arguments, const QStringList& environment, const QString& standardOutput) {
    testing_support::ensureCoreApplication();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                             "PLATEREADER_PORTS", "PLATEREADER_DRIVER"})
        env.remove(name);
    env.insert("PLATEREADER_NO_SYSTEM_PORTS", "1");
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    env.insert("XDG_DATA_HOME", dir_.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", dir_.path());
    // Applied last, so a test can override what was set or cleared above. Only the first '='
    // splits: "A=b=c" sets A to "b=c".
    for (const QString& entry : environment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process_.setProcessEnvironment(env);
    process_.setProgram(PLATEREADER_CLI_PATH);
    process_.setArguments(arguments);
    if (!standardOutput.isEmpty()) process_.setStandardOutputFile(standardOutput, QIODevice::Append);
    process_.start();
    process_.waitForStarted(5000);
}

CliProcess::~CliProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

Finished CliProcess::wait(std::chrono::milliseconds limit) {
    Finished f;
    // A timeout returns status -1 with empty texts; the process runs on until the destructor.
    if (!process_.waitForFinished(static_cast<int>(limit.count()))) return f;
    f.status = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    f.out = process_.readAllStandardOutput().toStdString();
    f.err = process_.readAllStandardError().toStdString();
    return f;
}

Finished runCli(const QStringList& arguments, const QStringList& environment, std::chrono::milliseconds limit) {
    CliProcess p(arguments, environment);
    return p.wait(limit);
}

std::vector<std::string> linesOf(const std::string& text, char end) {
    std::vector<std::string> lines;
    std::string line;
    // A closing line end adds no empty line: "a\nb\n" gives two lines, an empty text none.
    std::istringstream in(text);
    while (std::getline(in, line, end)) lines.push_back(line);
    return lines;
}

}  // namespace cli_test
