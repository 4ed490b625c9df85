#pragma once
// platereader-cli as a process of its own, with a fresh settings folder and
// no display, no D-Bus and none of the machine's serial ports.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace cli_test {

using namespace std::chrono_literals;

struct Finished {
    int status = -1;
    std::string out, err;
};

class CliProcess {
public:
    // `standardOutput`: a file standard output goes to, instead of the test.
    explicit CliProcess(const QStringList& arguments, const QStringList& environment = {},
                        const QString& standardOutput = {});
    ~CliProcess();
    qint64 pid() const { return process_.processId(); }
    QProcess& process() { return process_; }
    Finished wait(std::chrono::milliseconds limit = 60s);

private:
    QTemporaryDir dir_;
    QProcess process_;
};

Finished runCli(const QStringList& arguments, const QStringList& environment = {},
                std::chrono::milliseconds limit = 60s);

// Lines of a text, without their line ends ("\n" or "\r").
std::vector<std::string> linesOf(const std::string& text, char end = '\n');

}  // namespace cli_test
