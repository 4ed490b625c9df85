// The test driver's socket, as a careless or hostile client would use it:
// one that never reads its answers, one that sends a line without end, and
// a driver path that names somebody's file. The program stays responsive
// and small, and the file stays as it was.
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "e2e/fault_tour_fixture.h"
#include "support/qt_events.h"

namespace fault_tour {
namespace {

using testing_support::processEventsFor;

// A raw, non-blocking connection to the driver.
class RawClient {
public:
    explicit RawClient(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string p = path.toStdString();
        p.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return fd_ >= 0; }
    // Writes as much as the socket takes now; -1 once the program has
    // closed the connection.
    long offer(const std::string& bytes) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n >= 0) return n;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
    // True once the program has closed its end.
    bool closedByPeer() {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n == 0) return true;
            if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
        }
    }

private:
    int fd_ = -1;
};

class DriverSocket : public FaultTour {
protected:
    void SetUp() override {
        e2e::Simulator& reader = startReader();
        startProgram({&reader});
        ASSERT_NO_FATAL_FAILURE(waitForFilters());
    }
};

// The answers pile up in the client's socket until it is full; from then
// on the program waits for the client instead of trying again and again.
TEST_F(DriverSocket, AClientThatNeverReadsCostsNoProcessorTime) {
    RawClient client(program().driverPath());
    ASSERT_TRUE(client.connected());
    std::string requests;
    for (int i = 0; i < 2000; ++i) requests += "grid\n";
    long sent = 0;
    for (int round = 0; round < 50 && sent < long(requests.size()); ++round) {
        const long n = client.offer(requests.substr(size_t(sent)));
        ASSERT_GE(n, 0);
        sent += n;
        processEventsFor(20ms);
    }
    processEventsFor(500ms);

    const qint64 pid = program().process().processId();
    const double before = cpuSeconds(pid);
    processEventsFor(2s);
    RecordProperty("cpu_seconds_in_2s", std::to_string(cpuSeconds(pid) - before));
    if (!underPrefix()) {
        EXPECT_LT(cpuSeconds(pid) - before, 0.5) << "busy while a client does not read";
    }
    // Everyone else is still served.
    EXPECT_EQ(program().request("text WL4button", patience(5s)), "620nm");
}

// A line is a short request: whoever sends 64 KiB without ending one is let
// go, and what was sent does not stay in memory.
TEST_F(DriverSocket, ALineWithoutEndDropsTheClient) {
    RawClient client(program().driverPath());
    ASSERT_TRUE(client.connected());
    const qint64 pid = program().process().processId();
    const long before = residentKiB(pid);
    const std::string block(64 * 1024, 'x');
    long sent = 0;
    bool closed = false;
    for (int round = 0; round < 2000 && !closed && sent < 64L * 1024 * 1024; ++round) {
        const long n = client.offer(block);
        if (n < 0) closed = true;
        else sent += n;
        if (n == 0) processEventsFor(5ms);
        closed = closed || client.closedByPeer();
    }
    EXPECT_TRUE(closed) << sent << " bytes taken without an end of line";
    EXPECT_LT(sent, 4L * 1024 * 1024);
    RecordProperty("bytes_taken", std::to_string(sent));
    RecordProperty("grown_kib", std::to_string(residentKiB(pid) - before));
    if (!underPrefix()) {
        EXPECT_LT(residentKiB(pid) - before, 3 * 1024);
    }
    EXPECT_EQ(program().request("text WL4button", patience(5s)), "620nm");
}

// A driver path that names a file which is not a socket: the program runs
// without its driver and the file is left alone.
TEST(DriverPath, ThatNamesAFileLeavesItAlone) {
    e2e::Scratch scratch;
    const QString notes = scratch.path("notes.txt");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("results of last week\n");
    }
    e2e::Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(reader.started());
    e2e::Application app({.ports = {reader.link()}, .extraEnvironment = {"PLATEREADER_DRIVER=" + notes}});
    // Running: it has probed the reader and asked for its filters.
    ASSERT_TRUE(reader.waitForCommand("RLsf6", patience(30s)));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "results of last week\n");
    app.process().kill();
    app.process().waitForFinished(5000);
    EXPECT_NE(app.process().readAllStandardError().indexOf("Not listening at " + notes.toUtf8() +
                                                           ": it exists and is not a socket"),
              -1);
}

}  // namespace
}  // namespace fault_tour
