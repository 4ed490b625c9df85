// The Qt serial link on real pseudo-terminals: the test holds the device's
// end (PtyPeer), the port under test opens the other.
#include <gtest/gtest.h>

#include <QSerialPort>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "serial_qt/qt_serial_port.h"
#include "recording_delegate.h"
#include "support/pty_peer.h"
#include "support/qt_events.h"
#include "qtcore/modal_gate.h"

namespace link_tests {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::processEventsUntil;
using testing_support::PtyPeer;
using Kind = Event::Kind;
using serial::PortError;
using serial_qt::QtSerialPort;

// The application blocks its main thread like this after every command.
void blockMainThread(std::chrono::microseconds duration) { ::usleep(useconds_t(duration.count())); }

// Each test gets its own pseudo-terminal, recorder and closed port. SetUp() only attaches the
// recorder, so a test can still change the line or the device before it opens the port.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ensureCoreApplication();
        ASSERT_TRUE(peer.isOpen());
        port.setDelegate(&recorder);
    }

    // Opens the port and waits for the Opened callback, then clears the record. Tests that start
    // this way can expect an empty record, or index events from 0, without counting the opening.
    void openPort() {
        port.open();
        ASSERT_TRUE(port.isOpen());
        ASSERT_TRUE(processEventsUntil([&] { return recorder.count(Kind::Opened) == 1; }, 5s));
        recorder.events.clear();
    }

    // Counts bytes over all chunks, however they were split. The condition is "at least", so a
    // surplus byte passes here and has to be caught by the comparison that follows.
    bool waitForBytes(size_t count) {
        return processEventsUntil([&] { return recorder.received().size() >= count; }, 5s);
    }

    // The order matters: port takes its path from peer, so peer is built first. As the last
    // member, port is also destroyed before the recorder it points to.
    PtyPeer peer;
    Recorder recorder;
    QtSerialPort port{peer.devicePath()};
};

// A pseudo-terminal has no modem lines to drop; that is how it is meant to
// be, so it opens without an error report (and no console line at start).
TEST_F(SerialPortTest, APseudoTerminalOpensWithoutAnErrorReport) {
    port.open();
    ASSERT_TRUE(port.isOpen());
    ASSERT_TRUE(processEventsUntil([&] { return recorder.count(Kind::Opened) == 1; }, 5s));
    // Gives a late error report time to arrive; checked at once, a count of zero would prove
    // little.
    processEventsFor(500ms);
    EXPECT_EQ(recorder.count(Kind::Error), 0u);
    EXPECT_TRUE(port.send("RS\r"));
    EXPECT_EQ(peer.readExactly(3, 5s), "RS\r");
}

TEST_F(SerialPortTest, TheDeviceSeesTheReaderLineSettings) {
    // Start from a line unlike the reader's, so every setting must be made.
    termios unlike = peer.lineSettings();
    unlike.c_iflag |= ICRNL | IXON | IXOFF;
    unlike.c_oflag |= OPOST | ONLCR;
    unlike.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    // CSIZE is a mask over several bits and must be cleared before CS7 goes in. On Linux CS8
    // already contains the CS7 bit, so OR alone would leave eight data bits.
    unlike.c_cflag = (unlike.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
    ::cfsetispeed(&unlike, B9600);
    ::cfsetospeed(&unlike, B9600);
    peer.setLineSettings(unlike);

    port.open();
    ASSERT_TRUE(port.isOpen());
    // Both ends of a pseudo-terminal share one set of line settings, so what the port set can be
    // read back from the peer's end.
    const termios seen = peer.lineSettings();
    EXPECT_EQ(::cfgetispeed(&seen), speed_t(B115200));
    EXPECT_EQ(::cfgetospeed(&seen), speed_t(B115200));
    EXPECT_EQ(seen.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(seen.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // CREAD turns the receiver on, CLOCAL ignores the modem lines, and HUPCL drops them at the
    // last close.
    EXPECT_EQ(seen.c_cflag & (CREAD | CLOCAL | HUPCL), tcflag_t(CREAD | CLOCAL | HUPCL));
    EXPECT_EQ(seen.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    EXPECT_EQ(seen.c_oflag & OPOST, 0u);
    EXPECT_EQ(seen.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // With these two values a blocking read waits for a first byte, then returns what it has once
    // 0.2 s pass without another; VTIME counts tenths of a second.
    EXPECT_EQ(seen.c_cc[VMIN], 1);
    EXPECT_EQ(seen.c_cc[VTIME], 2);
}

TEST_F(SerialPortTest, ASecondOpenerIsRefusedWhileThePortIsOpen) {
    // Root passes exclusive mode, so open the device again as its owner, nobody.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(peer.devicePath().c_str(), 65534, 65534), 0);
    }
    // Gives 0 when the open succeeds, errno when it fails, and -2 when the rights cannot be
    // changed, which matches neither expected result.
    auto openAgain = [&] {
        if (root && ::seteuid(65534) != 0) return -2;
        // O_NOCTTY keeps the device from becoming the test's controlling terminal, and O_NONBLOCK
        // keeps the open from waiting for a carrier.
        const int fd = ::open(peer.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Saved at once, because the seteuid() below may overwrite errno.
        const int error = errno;
        if (root && ::seteuid(0) != 0) std::abort();  // would spoil every later test
        if (fd >= 0) ::close(fd);
        return fd >= 0 ? 0 : error;
    };

    port.open();
    ASSERT_TRUE(port.isOpen());
    EXPECT_EQ(openAgain(), EBUSY);
    port.close();
    // The port's thread lets go of the device on its own, without holding
    // up the caller: free again soon after.
    int again = EBUSY;
    // Up to 200 tries with 10 ms of events after each busy one, so the device gets about two
    // seconds to come free. Any result but EBUSY ends the loop, and only 0 passes the check below.
    for (int i = 0; i < 200 && again == EBUSY; ++i) {
        again = openAgain();
        if (again == EBUSY) testing_support::processEventsFor(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(again, 0);
}

TEST_F(SerialPortTest, SendPutsExactlyTheBytesOnTheWire) {
    openPort();
    std::string every;
    // 12 rounds of 256 values make 3072 bytes, with every byte value in every round.
    for (int round = 0; round < 12; ++round)
        for (int b = 0; b < 256; ++b) every += char(b);  // CR, LF, ^C, XON/XOFF and all

    EXPECT_TRUE(port.send("RS\r"));
    EXPECT_EQ(peer.readExactly(3, 5s), "RS\r");
    EXPECT_TRUE(port.send(every));
    EXPECT_EQ(peer.readExactly(every.size(), 5s), every);
    // Silence after the expected bytes shows that nothing was added, such as a line feed after a
    // carriage return.
    EXPECT_TRUE(peer.readFor(100ms).empty());
}

TEST_F(SerialPortTest, AWriteTheDeviceDoesNotTakeFailsWithAWriteErrorAndThePortStaysUsable) {
    openPort();
    peer.stopTakingBytes();
    // The failure shows twice: at once in the return value, and as an Error callback awaited
    // through the event loop.
    EXPECT_FALSE(port.send("RS\r"));
    ASSERT_TRUE(processEventsUntil([&] { return recorder.count(Kind::Error) == 1; }, 5s));
    EXPECT_EQ(recorder.events[0].error.operation, PortError::Operation::Write);
    EXPECT_EQ(recorder.events[0].error.path, peer.devicePath());
    EXPECT_TRUE(port.isOpen());

    peer.takeBytesAgain();
    EXPECT_TRUE(port.send("PI\r"));
    // Collects whatever arrives in the time instead of a fixed count, so a leftover would show, as
    // in "RS\rPI\r".
    EXPECT_EQ(peer.readFor(200ms), "PI\r");  // the failed bytes are gone
}

TEST_F(SerialPortTest, ReceivedBytesArriveUntranslatedInChunksOfAtMost1024) {
    openPort();
    std::string every;
    // 20 rounds of 256 make 5120 bytes, which need at least five chunks of 1024.
    for (int round = 0; round < 20; ++round)
        for (int b = 0; b < 256; ++b) every += char(b);

    ASSERT_TRUE(peer.write(every));
    blockMainThread(300ms);  // lets the reads pile up
    ASSERT_TRUE(waitForBytes(every.size()));

    EXPECT_EQ(recorder.received(), every);
    for (const std::string& chunk : recorder.chunks()) {
        EXPECT_GE(chunk.size(), 1u);
        EXPECT_LE(chunk.size(), 1024u);
    }
}

TEST_F(SerialPortTest, ChunksReadWhileTheMainThreadIsBlockedStaySeparateAndInOrder) {
    openPort();
    // Each piece is written once the one before has been read, as a USB
    // adapter hands over its packets.
    std::thread device([&] {
        // Waiting after each piece keeps two of them from lying in the terminal's buffer together,
        // where one read could take both.
        for (const char* piece : {"RSe", "r0", "0\r"}) {
            peer.write(piece);
            peer.waitUntilRead(5s);
        }
    });
    // The main thread handles no events while it sleeps, so the pieces pile up undelivered;
    // merging them in the queue would show as fewer chunks.
    blockMainThread(500ms);  // the command sender's pause
    // Joined before the next ASSERT: a return from the test with the thread still joinable would
    // end the program through std::terminate.
    device.join();
    // 3 + 2 + 2 bytes, the three pieces together.
    ASSERT_TRUE(waitForBytes(7));

    EXPECT_EQ(recorder.chunks(), (std::vector<std::string>{"RSe", "r0", "0\r"}));
}

TEST_F(SerialPortTest, NothingIsDeliveredWhileAModalAlertIsOpen) {
    openPort();
    {
        // Stands for an open alert until the inner block ends. The bytes are written within its
        // lifetime and must be held back, not lost: all 7 are expected after the block.
        qtcore::ModalGate::Scope alert;
        peer.write("PIer00\r");
        processEventsFor(300ms);
        EXPECT_TRUE(recorder.events.empty());
    }
    ASSERT_TRUE(waitForBytes(7));
    EXPECT_EQ(recorder.received(), "PIer00\r");
}

TEST_F(SerialPortTest, SendOnAClosedPortWritesNothingAndFails) {
    EXPECT_FALSE(port.send("RS\r"));  // never opened
    openPort();
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.send("RS\r"));

    // Covers both refused sends. Had the first one been kept for later, its bytes would have gone
    // out once openPort() succeeded and would be read here.
    EXPECT_TRUE(peer.readFor(200ms).empty());
    processEventsFor(100ms);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(SerialPortTest, AfterCloseNothingMoreIsDelivered) {
    openPort();
    peer.write("late\r");
    ASSERT_TRUE(peer.waitUntilRead(5s));  // read and queued, not yet handled
    blockMainThread(100ms);
    // Has to silence what is already queued for the main thread as well as stop further reads.
    port.close();
    processEventsFor(200ms);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(SerialPortTest, ADetachedDelegateHearsNothing) {
    openPort();
    peer.write("late\r");
    ASSERT_TRUE(peer.waitUntilRead(5s));
    blockMainThread(100ms);
    // The port stays open, but bytes that come up for delivery now are dropped, not saved for the
    // next delegate: after reattaching, only "next\r" is expected.
    port.setDelegate(nullptr);
    processEventsFor(200ms);
    EXPECT_TRUE(recorder.events.empty());

    port.setDelegate(&recorder);
    peer.write("next\r");
    ASSERT_TRUE(waitForBytes(5));
    EXPECT_EQ(recorder.received(), "next\r");
}

TEST_F(SerialPortTest, AVanishedDeviceIsReportedRemovedOnceAndClosed) {
    openPort();
    peer.close();
    ASSERT_TRUE(processEventsUntil([&] { return recorder.count(Kind::Removed) == 1; }, 5s));
    // Qt would repeat its read error endlessly on the dead pseudo-terminal:
    // a second of events must bring nothing more.
    processEventsFor(1s);

    // Compares the whole record, so an Error beside the removal would fail as well as a second
    // Removed.
    EXPECT_EQ(recorder.kinds(), std::vector<Kind>{Kind::Removed});
    EXPECT_EQ(recorder.events[0].port, &port);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.send("RS\r"));
}

TEST_F(SerialPortTest, TheNameIsTheTerminalNameOrTheLinkName) {
    // Cuts off the five characters of "/dev/": "/dev/pts/3" gives "pts/3".
    EXPECT_EQ(port.name(), peer.devicePath().substr(5));  // "pts/N"
    // The ports from here on are never opened, so their paths need not exist.
    EXPECT_EQ(QtSerialPort("/tmp/lab/reader0").name(), "reader0");
    EXPECT_EQ(QtSerialPort("/dev/ttyUSB0").name(), "ttyUSB0");
    EXPECT_EQ(QtSerialPort("/dev/ttyUSB0").stableName(), "");
}

// --- open failures -------------------------------------------------------

enum class Obstacle { Missing, HeldByAnotherProgram, NoPermission };

// One obstacle and the error kind it must produce. The title becomes the last part of the test's
// name, so it may hold only letters and digits.
struct OpenFailureCase {
    const char* title;
    Obstacle obstacle;
    PortError::Kind kind;
};

// Takes only the application from SetUp(); the test builds its own peer and port, because the path
// and the user's rights must be settled before the port is made and opened.
class OpenFailureTest : public ::testing::TestWithParam<OpenFailureCase> {
protected:
    void SetUp() override { testing_support::ensureCoreApplication(); }
};

TEST_P(OpenFailureTest, ReportsTheKindAndTheSystemsReason) {
    PtyPeer peer;
    std::string path = peer.devicePath();
    // Declared outside the switch so that it still holds the device when the port under test tries
    // to open it.
    QSerialPort holder;
    uid_t restoreUid = ::geteuid();
    switch (GetParam().obstacle) {
    case Obstacle::Missing:
        path = "/nonexistent/reader0";
        break;
    case Obstacle::HeldByAnotherProgram:
        holder.setPortName(QString::fromStdString(path));
        ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
        break;
    case Obstacle::NoPermission:
        // Root may open anything: take the rights of nobody for the open.
        ASSERT_EQ(::chmod(path.c_str(), restoreUid == 0 ? 0600 : 0000), 0);
        if (restoreUid == 0) {
            ASSERT_EQ(::seteuid(65534), 0);
        }
        break;
    }

    Recorder recorder;
    QtSerialPort port(path);
    port.setDelegate(&recorder);
    port.open();
    // The rights come back before the first check that could leave the test; a return as nobody
    // would carry over into the tests that follow.
    if (::geteuid() != restoreUid) {
        ASSERT_EQ(::seteuid(restoreUid), 0);
    }
    EXPECT_FALSE(port.isOpen());
    ASSERT_TRUE(processEventsUntil([&] { return !recorder.events.empty(); }, 5s));
    // Leaves time for a second report, which the exact comparison below would catch.
    processEventsFor(100ms);

    ASSERT_EQ(recorder.kinds(), std::vector<Kind>{Kind::Error});
    const PortError& error = recorder.events[0].error;
    EXPECT_EQ(error.operation, PortError::Operation::Open);
    EXPECT_EQ(error.kind, GetParam().kind);
    EXPECT_EQ(error.path, path);
    EXPECT_FALSE(error.description.empty());
    EXPECT_NE(error.text().find(path), std::string::npos);
    EXPECT_FALSE(port.send("RS\r"));
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, OpenFailureTest,
    ::testing::Values(OpenFailureCase{"Missing", Obstacle::Missing, PortError::Kind::NotFound},
                      OpenFailureCase{"Held", Obstacle::HeldByAnotherProgram, PortError::Kind::Busy},
                      OpenFailureCase{"Denied", Obstacle::NoPermission, PortError::Kind::PermissionDenied}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace link_tests
