// A session bus that takes the connection and never says a word: the
// program starts, finds the reader and quits as if there were no bus, and
// says once on standard error that notifications are unavailable.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "e2e/e2e_checks.h"

using namespace e2e;

namespace {

// Listens and never accepts: a connection is taken by the system and left
// there without an answer.
class MuteBus {
public:
    explicit MuteBus(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string p = path.toStdString();
        p.copy(address.sun_path, sizeof address.sun_path - 1);
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(fd_, 16) == 0;
    }
    ~MuteBus() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

}  // namespace

TEST(EndToEndMuteBus, StartsFindsTheReaderAndQuits) {
    Scratch scratch;
    MuteBus bus(scratch.path("bus"));
    ASSERT_TRUE(bus.ok());
    Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(reader.started());
    Application app({.ports = {reader.link()}, .sessionBus = "unix:path=" + scratch.path("bus")});

    ASSERT_TRUE(app.waitForAnswer("text WL4button", "620nm", 30s)) << "start-up waits for the bus";
    ASSERT_EQ(app.request("close window"), "ok");
    EXPECT_EQ(app.waitForExit(20s), 0);
    const QString errors = QString::fromLocal8Bit(app.process().readAllStandardError());
    EXPECT_EQ(errors.count("Desktop notifications unavailable"), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains("Desktop notifications unavailable: the session bus does not answer\n"))
        << errors.toStdString();
}
