// The port registry with its watcher, on device paths named in the
// environment: symlinks to pseudo-terminals, as the simulated reader makes.
#include <gtest/gtest.h>

#include <QSerialPortInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "serial_qt/qt_port_registry.h"
#include "serial_qt/qt_serial_port.h"
#include "recording_delegate.h"
#include "support/pty_peer.h"
#include "support/qt_events.h"

namespace link_tests {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsFor;
using testing_support::processEventsUntil;
using testing_support::PtyPeer;
using Kind = Event::Kind;
using serial_qt::QtPortRegistry;

// Drives a QtPortRegistry by making and removing links to pseudo-terminals and records what it
// reports. The fixture sets the environment variables first and the tests create their registry
// afterwards, so it starts with two named paths: pathA with a peer linked to it and pathB with
// none. One Recorder often serves as both port delegate and registry observer, which puts both
// kinds of report into one list and makes their order testable. Reports come through the event
// loop, so the tests process events before they compare.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied at once, because setenv below may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object.
    const char* name_;
    // Empty when the variable was not set, so that the destructor can tell that from one set to an
    // empty text.
    std::optional<std::string> old_;
};

class PortRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ensureCoreApplication();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(peerA.linkAt(pathA));
    }

    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }

    // The order of these members matters: the paths are built from dir, and the variables from the
    // paths. Destruction runs backwards, so the peers go before the variables and the folder.
    QTemporaryDir dir;
    const std::string pathA = path("readerA");
    const std::string pathB = path("readerB");
    ScopedEnv noSystemPorts{serial_qt::kNoSystemPortsVariable, "1"};
    // The paths are separated by a colon.
    ScopedEnv named{serial_qt::kPortsVariable, pathA + ":" + pathB};
    PtyPeer peerA;
    PtyPeer peerB;
    Recorder recorder;
};

TEST_F(PortRegistryTest, ListsTheNamedPathsAsTheSamePortObjects) {
    QtPortRegistry registry;
    const serial::PortList ports = registry.availablePorts();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0]->path(), pathA);
    EXPECT_EQ(ports[0]->name(), "readerA");
    // Not there yet, but listed, so that opening it tells why it failed.
    EXPECT_EQ(ports[1]->path(), pathB);
    // The lists hold pointers, so equality means the same objects and not just equal paths.
    EXPECT_EQ(registry.availablePorts(), ports);
}

TEST(PortRegistrySystemPorts, TheMachinesPortsComeFirstInTheSystemsOrder) {
    testing_support::ensureCoreApplication();
    ScopedEnv named{serial_qt::kPortsVariable, "/tmp/no-such-reader"};
    ::unsetenv(serial_qt::kNoSystemPortsVariable);
    QtPortRegistry registry;
    const serial::PortList ports = registry.availablePorts();

    // The expectation comes from Qt's own enumeration, so the test also holds on a machine without
    // serial ports, where only the named path remains.
    std::vector<std::string> expected;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        expected.push_back(info.systemLocation().toStdString());
    expected.push_back("/tmp/no-such-reader");
    std::vector<std::string> listed;
    for (const serial::PortPtr& port : ports) listed.push_back(port->path());
    EXPECT_EQ(listed, expected);
}

TEST_F(PortRegistryTest, ALinkThatAppearsOrDisappearsIsAPortConnectedOrDisconnected) {
    QtPortRegistry registry;
    registry.addObserver(&recorder);
    // Taken before anything changes, to show that later reports carry these same objects.
    const serial::PortList ports = registry.availablePorts();

    ASSERT_TRUE(peerB.linkAt(pathB));
    ASSERT_TRUE(processEventsUntil([&] { return recorder.count(Kind::Connected) == 1; }, 5s));
    EXPECT_EQ(recorder.events.back().ports, serial::PortList{ports[1]});

    peerA.unlink();
    ASSERT_TRUE(processEventsUntil([&] { return recorder.count(Kind::Disconnected) == 1; }, 5s));
    EXPECT_EQ(recorder.events.back().ports, serial::PortList{ports[0]});
    EXPECT_EQ(recorder.kinds(), (std::vector<Kind>{Kind::Connected, Kind::Disconnected}));

    registry.removeObserver(&recorder);
    // A link that an observer would be told about. With the observer removed, the count must still
    // be two after the wait.
    peerA.linkAt(pathA);
    processEventsFor(1500ms);
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(PortRegistryTest, APulledPortIsReportedRemovedToItsDelegateBeforeTheObservers) {
    QtPortRegistry registry;
    registry.addObserver(&recorder);
    const serial::PortPtr a = registry.availablePorts()[0];
    // The same recorder is already an observer, so a single list shows which side was told first.
    a->setDelegate(&recorder);
    a->open();
    ASSERT_TRUE(a->isOpen());
    ASSERT_TRUE(processEventsUntil([&] { return recorder.count(Kind::Opened) == 1; }, 5s));
    // Lets any remaining reports of the opening arrive before the list is cleared; what follows
    // then belongs to the removal alone.
    processEventsFor(100ms);
    recorder.events.clear();

    peerA.unlink();  // the device itself stays: only the watcher can tell
    ASSERT_TRUE(processEventsUntil([&] { return recorder.count(Kind::Disconnected) == 1; }, 5s));
    // Goes on listening after the expected report, so that a late second one would be caught.
    processEventsFor(1500ms);

    EXPECT_EQ(recorder.kinds(), (std::vector<Kind>{Kind::Removed, Kind::Disconnected}));
    EXPECT_EQ(recorder.events[0].port, a.get());
    EXPECT_FALSE(a->isOpen());
}

TEST_F(PortRegistryTest, AVanishedDeviceIsReportedRemovedOnceThoughBothSidesNoticeIt) {
    QtPortRegistry registry;
    registry.addObserver(&recorder);
    const serial::PortPtr a = registry.availablePorts()[0];
    a->setDelegate(&recorder);
    a->open();
    ASSERT_TRUE(processEventsUntil([&] { return recorder.count(Kind::Opened) == 1; }, 5s));
    processEventsFor(100ms);
    recorder.events.clear();

    // Whichever side notices first, the delegate must hear of the removal once, and before the
    // observers.
    peerA.close();  // the reading side and the watcher both see this
    ASSERT_TRUE(processEventsUntil([&] { return recorder.count(Kind::Disconnected) == 1; }, 5s));
    processEventsFor(1500ms);

    EXPECT_EQ(recorder.kinds(), (std::vector<Kind>{Kind::Removed, Kind::Disconnected}));
    EXPECT_FALSE(a->isOpen());
}

TEST_F(PortRegistryTest, AtExitEveryPortWithADelegateIsReportedRemoved) {
    QtPortRegistry registry;
    const serial::PortList ports = registry.availablePorts();
    Recorder other;
    ports[0]->setDelegate(&recorder);
    ports[0]->open();
    ASSERT_TRUE(ports[0]->isOpen());
    ports[1]->setDelegate(&other);  // probed, never opened: still reported

    // The second call must add nothing. No events are processed between open() and the checks, so
    // a report that was merely queued would be missing from the lists.
    registry.reportAllRemovedAtExit();
    registry.reportAllRemovedAtExit();

    // Reported at once, not queued: the application is on its way out.
    EXPECT_EQ(recorder.kinds(), std::vector<Kind>{Kind::Removed});
    EXPECT_EQ(other.kinds(), std::vector<Kind>{Kind::Removed});
    EXPECT_FALSE(ports[0]->isOpen());
}

}  // namespace
}  // namespace link_tests
