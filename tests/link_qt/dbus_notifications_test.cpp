// Desktop notifications against a notification service of the test's own,
// on a private session bus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTranslator>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/fake_notification_service.h"
#include "support/private_session_bus.h"
#include "support/qt_events.h"
#include "desktop_qt/dbus_notifications.h"

namespace link_tests {
namespace {

using namespace std::chrono_literals;
using testing_support::FakeNotificationService;
using testing_support::PrivateSessionBus;
using testing_support::processEventsFor;
using testing_support::processEventsUntil;
using desktop_qt::DbusNotifications;

// Sends notifications through DbusNotifications and reads back what arrived at a
// FakeNotificationService, both joined to the same private bus by separate connections. Delivery
// is asynchronous: the tests call deliver, run the event loop until the service or the id callback
// has been reached, and only then compare. The fixture owns the bus, and connection() notes each
// connection it opens so that TearDown can close it. The last test leaves out the service or the
// whole bus and watches standard error instead.
const ui::UserNotification kConnected{"Serial Port Connected",
                                      "Serial Port reader0 was connected to your computer."};
const ui::UserNotification kDisconnected{"Serial Port Disconnected",
                                         "Serial Port ttyUSB1 was disconnected from your computer."};

// A connection of its own for each use; they are closed after each test.
QStringList openedConnections;

QDBusConnection connection(const QString& address, const char* name) {
    // Qt hands back the existing connection when a name is used again, so a running number keeps
    // the names apart: "service-1", "client-2", then "service-3" in the next test.
    static int serial = 0;
    const QString unique = QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(++serial);
    openedConnections << unique;
    return QDBusConnection::connectToBus(address, unique);
}

// What the process writes to standard error meanwhile.
class StderrCapture {
public:
    // Works on descriptor 2 itself, so it also catches output that bypasses the C stream. The
    // flush first sends earlier buffered text to the real standard error.
    StderrCapture() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        file_ = std::tmpfile();
        ::dup2(::fileno(file_), 2);
    }
    // To be called once: it puts standard error back and closes both the saved descriptor and the
    // temporary file. The flush comes before the switch so that buffered text still lands in the
    // file.
    std::string finish() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        std::string out;
        // The duplicated descriptor shares its position with file_, which therefore stands at the
        // end of what was written.
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) out += char(c);
        std::fclose(file_);
        return out;
    }

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ensureCoreApplication();
        ASSERT_TRUE(bus.isRunning()) << bus.problem().toStdString();
    }
    // Runs after the test's own objects are gone but before the fixture's bus is destroyed, so
    // connections close while their bus still exists.
    void TearDown() override {
        for (const QString& name : openedConnections) QDBusConnection::disconnectFromBus(name);
        openedConnections.clear();
    }
    PrivateSessionBus bus;
};

TEST_F(NotificationsTest, NotifyCarriesTitleAndTextWithoutSoundAndRemoveClosesThatId) {
    FakeNotificationService service(connection(bus.address(), "service"));
    ASSERT_TRUE(service.registered());
    DbusNotifications notifications(connection(bus.address(), "client"));

    std::vector<std::uint32_t> delivered;
    notifications.deliver(kConnected, [&](std::uint32_t id) { delivered.push_back(id); });
    notifications.deliver(kDisconnected, [&](std::uint32_t id) { delivered.push_back(id); });
    // The ids come back through the event loop; without running it neither callback would be
    // called.
    ASSERT_TRUE(processEventsUntil([&] { return delivered.size() == 2; }, 5s));

    ASSERT_EQ(service.notified().size(), 2u);
    const testing_support::NotifyCall& first = service.notified()[0];
    EXPECT_EQ(first.appName, "Plate Reader");
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.appIcon, "");
    EXPECT_EQ(first.summary, "Serial Port Connected");
    EXPECT_EQ(first.body, "Serial Port reader0 was connected to your computer.");
    EXPECT_TRUE(first.actions.isEmpty());
    // Comparing the whole key list also rules out extra hints.
    EXPECT_EQ(first.hints.keys(), QStringList{"suppress-sound"});
    EXPECT_EQ(first.hints.value("suppress-sound"), QVariant(true));
    EXPECT_EQ(first.expireTimeout, -1);
    EXPECT_EQ(service.notified()[1].summary, "Serial Port Disconnected");
    // Each callback must get the id the service gave to its own notification, in the order of the
    // deliver calls.
    EXPECT_EQ(delivered, (std::vector<std::uint32_t>{service.notified()[0].id, service.notified()[1].id}));

    // Only the second is removed, so closing the wrong one or both would show in the closed list.
    notifications.remove(delivered[1]);
    ASSERT_TRUE(processEventsUntil([&] { return !service.closed().empty(); }, 5s));
    EXPECT_EQ(service.closed(), std::vector<uint>{delivered[1]});
    EXPECT_TRUE(service.malformed().isEmpty()) << service.malformed().join(", ").toStdString();
}

// Knows a single title in a single context. For other texts it returns a null string, which makes
// Qt fall back to the source text.
class GermanTitles : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QLatin1String(context) == "PortNotifications" && QLatin1String(source) == "Serial Port Connected")
            return QStringLiteral("Serielle Schnittstelle verbunden");
        return {};
    }
    // The base class counts a translator with no loaded file as empty; this one has its entry in
    // code.
    bool isEmpty() const override { return false; }
};

TEST_F(NotificationsTest, TheTitleIsTranslated) {
    FakeNotificationService service(connection(bus.address(), "service"));
    ASSERT_TRUE(service.registered());
    DbusNotifications notifications(connection(bus.address(), "client"));
    GermanTitles german;
    QCoreApplication::installTranslator(&german);
    // No callbacks are passed, since arrival is read from the service.
    notifications.deliver(kConnected, {});
    notifications.deliver(kDisconnected, {});
    // Kept in a variable so that the translator is removed before the assertion can leave the
    // test.
    const bool arrived = processEventsUntil([&] { return service.notified().size() == 2; }, 5s);
    QCoreApplication::removeTranslator(&german);

    ASSERT_TRUE(arrived);
    EXPECT_EQ(service.notified()[0].summary, "Serielle Schnittstelle verbunden");
    EXPECT_EQ(service.notified()[1].summary, "Serial Port Disconnected");  // no entry: as given
}

struct Unavailable {
    const char* title;
    // True gives a working bus on which no notification service is registered, false an address
    // where no bus exists.
    bool withBus;
};

class UnavailableNotificationsTest : public NotificationsTest,
                                     public ::testing::WithParamInterface<Unavailable> {};

TEST_P(UnavailableNotificationsTest, DeliveringNeitherWaitsNorFailsAndSaysSoOnceAtMost) {
    const QDBusConnection client = GetParam().withBus
                                       ? connection(bus.address(), "client-without-service")
                                       : connection("unix:path=/nonexistent/bus", "client-without-bus");
    // Confirms the setup: the two cases must differ in whether the client is connected.
    ASSERT_EQ(client.isConnected(), GetParam().withBus);
    DbusNotifications notifications(client);

    StderrCapture stderrText;
    int delivered = 0;
    // Three rounds, so that a message for each call would add up to more than the one line
    // allowed. Id 7 was never delivered, and removing it must be just as quiet.
    for (int i = 0; i < 3; ++i) {
        notifications.deliver(kConnected, [&](std::uint32_t) { ++delivered; });
        notifications.remove(7);
    }
    // Errors from asynchronous calls arrive through the event loop, so it runs for a while before
    // the capture ends.
    processEventsFor(500ms);
    const std::string said = stderrText.finish();

    EXPECT_EQ(delivered, 0);
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnavailableNotificationsTest,
                         ::testing::Values(Unavailable{"NoService", true}, Unavailable{"NoBus", false}),
                         [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace link_tests
