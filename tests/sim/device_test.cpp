// Starts the simulator binary, opens its pseudo-terminal and probes it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads from fd until `stop` is in the text or the time is up.
std::string readUntil(int fd, const std::string& stop, int timeoutMs)
{
    // Timeout, error and end of file all return what has come so far, so callers judge the text.
    // It may also run on past `stop`, because input is taken in pieces of up to 256 bytes.
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (text.find(stop) == std::string::npos) {
        // The time left is worked out anew each round, so many small pieces cannot stretch the
        // wait beyond timeoutMs.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

} // namespace

TEST(Device, AnswersProbeOnItsPtyAndCleansUp)
{
    // mkdtemp writes the final name over the X's, so this must be an array and not a pointer to a
    // literal.
    char dir[] = "/tmp/readersim-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string link = std::string(dir) + "/reader";
    const std::string log = std::string(dir) + "/sim.log";

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(SIM_BINARY, SIM_BINARY, "--link", link.c_str(), "--log", log.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and buffers copied from the
        // test process, and 127 then fails the exit status check below.
        _exit(127);
    }
    // While the test held this end open, a simulator that died early would never show as end of
    // file, and the read would last its full 5 s.
    close(out[1]);

    const std::string first = readUntil(out[0], "\n", 5000);
    ASSERT_FALSE(first.empty());
    const std::string path = first.substr(0, first.find('\n'));
    EXPECT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;

    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
    const int fd = open(link.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "RS\r", 3), 3);
    EXPECT_EQ(readUntil(fd, "\r", 5000), "RSer00\r");
    close(fd);

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The simulator has to handle SIGTERM and exit with 0; being ended by the signal itself makes
    // WIFEXITED false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat st {};
    // lstat looks at the link itself. stat would follow it and report a dangling link as gone.
    EXPECT_NE(lstat(link.c_str(), &st), 0) << "link left behind";
    close(out[0]);

    // The log is read only after the process has ended, when nothing more can be added to it.
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(" RX RS\n"), std::string::npos) << text.str();
    // The length counts the carriage return that the log line leaves out: 6 characters of "RSer00"
    // and 1 more make 7.
    EXPECT_NE(text.str().find(" TX RSer00 len=7\n"), std::string::npos) << text.str();
    std::remove(log.c_str());
    // rmdir removes only an empty directory, so the log has to go first.
    rmdir(dir);
}
