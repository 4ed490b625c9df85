// On a terminal, progress is a bar redrawn in place with the step and the
// time left; the values on standard output are the same.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "support/e2e.h"

TEST(Terminal, ProgressBarWithStepAndTimeLeftOnATerminal) {
    e2e::Scratch scratch;
    e2e::Simulator sim(scratch.path("reader"), {"--seed", "5"});
    ASSERT_TRUE(sim.started());
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);

    QTemporaryDir dir;
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("PLATEREADER_NO_SYSTEM_PORTS", "1");
    cli.setProcessEnvironment(env);
    // Standard error on the terminal; standard output stays a pipe.
    cli.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    cli.start(PLATEREADER_CLI_PATH, {"--port", sim.link(), "measure", "--filter", "450"});
    ASSERT_TRUE(cli.waitForStarted(5000));
    ::close(slave);

    std::string terminal;
    // Until the program has ended and the terminal has nothing more.
    for (bool ended = false;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buf[4096];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;   // EIO: no writer left
            terminal.append(buf, size_t(n));
            continue;
        }
        if (ended) break;
        ended = cli.waitForFinished(10) || cli.state() == QProcess::NotRunning;
    }
    cli.waitForFinished(60000);
    ::close(master);
    EXPECT_EQ(cli.exitCode(), 0) << terminal;
    EXPECT_NE(terminal.find("\r\033[K["), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("] measuring  about "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find(" s left"), std::string::npos) << terminal;
    EXPECT_EQ(terminal.find("platereader-cli: measuring"), std::string::npos) << terminal;
    // The bar is gone at the end.
    EXPECT_EQ(terminal.substr(terminal.size() - 4), "\r\033[K");
    EXPECT_EQ(cli.readAllStandardOutput().count('\n'), 9);
}
