// The session bus's address as the environment gives it, and the check
// that a bus answers before the D-Bus library is let near it.
#include <gtest/gtest.h>

#include <chrono>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "desktop_qt/bus_check.h"
#include "support/private_session_bus.h"
#include "support/qt_events.h"

namespace link_tests {
namespace {

using namespace std::chrono_literals;
using desktop_qt::BusEndpoint;

// Checks two steps that are used one after the other: parseBusAddresses turns an address string
// into endpoints, and checkBus tries those endpoints within a time limit and gives either an
// answer or a reason. The first test looks at parsing alone. The other two run both steps, once
// against a real private bus and once against addresses where no bus replies.
TEST(BusAddresses, KindsAndEscapes) {
    // Semicolons separate addresses and commas separate keys. %73 is the letter s, so the first
    // path ends in "bus". The last two entries, one to autolaunch and one without a port, yield no
    // endpoint.
    const auto parsed = desktop_qt::parseBusAddresses(
        "unix:path=/run/user/1000/bu%73;unix:abstract=/tmp/dbus-X,guid=1;tcp:host=127.0.0.1,port=5555;"
        "autolaunch:;tcp:host=nowhere");
    ASSERT_EQ(parsed.endpoints.size(), 3u);
    EXPECT_EQ(parsed.endpoints[0].kind, BusEndpoint::Kind::UnixPath);
    EXPECT_EQ(parsed.endpoints[0].path, "/run/user/1000/bus");
    EXPECT_EQ(parsed.endpoints[1].kind, BusEndpoint::Kind::UnixAbstract);
    EXPECT_EQ(parsed.endpoints[1].path, "/tmp/dbus-X");
    EXPECT_EQ(parsed.endpoints[2].kind, BusEndpoint::Kind::Tcp);
    EXPECT_EQ(parsed.endpoints[2].host, "127.0.0.1");
    EXPECT_EQ(parsed.endpoints[2].port, "5555");
    EXPECT_TRUE(parsed.unchecked);
}

TEST(BusCheck, ARealBusAnswers) {
    testing_support::ensureCoreApplication();
    testing_support::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.problem().toStdString();
    const auto result = desktop_qt::checkBus(desktop_qt::parseBusAddresses(bus.address().toStdString()), 2000ms);
    EXPECT_TRUE(result.answered) << result.reason;
}

TEST(BusCheck, AMuteOrMissingBusDoesNotHoldOn) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char folder[] = "/tmp/buscheck-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder));
    const std::string path = std::string(folder) + "/bus";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy adds no terminator; the zero-initialised address supplies it.
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Nothing ever accepts. The kernel still completes a connection from the backlog, so the
    // caller connects and then hears nothing.
    ASSERT_EQ(::listen(fd, 4), 0);

    struct Row {
        std::string address, reason;
    };
    for (const Row& row : {Row{"unix:path=" + path, "the session bus does not answer"},
                           Row{"unix:path=" + std::string(folder) + "/none", "No such file or directory"},
                           Row{"", "no session bus"}}) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = desktop_qt::checkBus(desktop_qt::parseBusAddresses(row.address), 300ms);
        // Far above the 300 ms limit to allow for a slow machine, yet low enough to catch a check
        // that hangs.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << row.address;
        EXPECT_FALSE(result.answered) << row.address;
        EXPECT_EQ(result.reason, row.reason) << row.address;
    }
    ::close(fd);
    ::unlink(path.c_str());
    ::rmdir(folder);
}

}  // namespace
}  // namespace link_tests
