// Devices that come and go while the real program runs: the console lines,
// the desktop notifications (recorded by a notification service of the
// test's own on a private session bus) and the end of the run.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>

#include <memory>

#include "e2e/e2e_checks.h"
#include "support/fake_notification_service.h"
#include "support/private_session_bus.h"

using namespace e2e;
using testing_support::FakeNotificationService;
using testing_support::NotifyCall;
using testing_support::PrivateSessionBus;
using testing_support::processEventsFor;
using testing_support::processEventsUntil;

namespace {

// A private bus with the notification service on it.
class NotificationDesk {
public:
    NotificationDesk() {
        testing_support::ensureCoreApplication();
        static int serial = 0;
        // Qt keeps bus connections by name, and asking for a name in use gives back the old
        // connection. A new number for each desk keeps it from ending up on an earlier desk's bus.
        name_ = QStringLiteral("notification-desk-%1").arg(++serial);
        // Without a bus service_ stays null and ready() is false. A test must assert ready()
        // first, because notified() and closed() go through service_ without looking.
        if (!bus_.isRunning()) return;
        service_ = std::make_unique<FakeNotificationService>(QDBusConnection::connectToBus(bus_.address(), name_));
    }
    ~NotificationDesk() {
        // The service goes before the connection it was built on, and the connection before the
        // bus, which as a member lives until this body has run.
        service_.reset();
        QDBusConnection::disconnectFromBus(name_);
    }

    bool ready() const { return service_ && service_->registered(); }
    const QString& address() const { return bus_.address(); }
    const std::vector<NotifyCall>& notified() const { return service_->notified(); }
    const std::vector<uint>& closed() const { return service_->closed(); }
    bool waitForNotified(size_t count, std::chrono::milliseconds limit = 15s) {
        // The count is of all notes since the desk was made, not of new ones. The service lives in
        // this process, so events have to be processed here for calls to reach it.
        return processEventsUntil([&] { return notified().size() >= count; }, limit);
    }

private:
    PrivateSessionBus bus_;
    QString name_;
    std::unique_ptr<FakeNotificationService> service_;
};

void expectNoSound(const NotifyCall& call) {
    EXPECT_FALSE(call.hints.contains("sound-file"));
    EXPECT_FALSE(call.hints.contains("sound-name"));
    // The hint may be left out, but if it is sent it must be true; a false one would allow a
    // sound.
    if (call.hints.contains("suppress-sound")) {
        EXPECT_TRUE(call.hints.value("suppress-sound").toBool());
    }
}

// Reader adopted and its filter check answered.
bool readerReady(Application& app) { return app.waitForAnswer("text WL4button", "620nm", 30s); }

}  // namespace

// The two ways the reader is lost: the simulator goes, or only the link that names its port is
// removed while the simulator object is left alone.
enum class Pull { SimulatorEnds, LinkRemoved };

const char* titleOf(Pull pull) { return pull == Pull::SimulatorEnds ? "SimulatorEnds" : "LinkRemoved"; }
// GoogleTest finds this through the argument's namespace and then prints the title in place of the
// raw enum value.
void PrintTo(Pull pull, std::ostream* out) { *out << titleOf(pull); }

class EndToEndPullTheReader : public ::testing::TestWithParam<Pull> {};

TEST_P(EndToEndPullTheReader, AlertThenTheEndOfTheRun) {
    NotificationDesk desk;
    ASSERT_TRUE(desk.ready());
    Scratch scratch;
    Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(reader.started());
    Application app({.ports = {reader.link()}, .sessionBus = desk.address()});
    ASSERT_TRUE(readerReady(app));

    if (GetParam() == Pull::SimulatorEnds)
        reader.vanish();
    else
        ASSERT_TRUE(QFile::remove(reader.link()));

    const auto alert = app.waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(textsOf(*alert).message, kNoReaderMessage);
    EXPECT_EQ(textsOf(*alert).informative, kNoReaderInformative);
    ASSERT_EQ(app.request("answer 0"), "ok");
    EXPECT_EQ(app.waitForExit(), 0);
    // The run ends before the reader is announced as disconnected.
    for (const std::string& line : app.lines()) EXPECT_EQ(line.rfind("Ports were disconnected", 0), std::string::npos);
    // A note sent just before the program ended could still be on its way over the bus. The pause
    // lets it arrive, so that the empty list below means something.
    processEventsFor(200ms);
    EXPECT_TRUE(desk.notified().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, EndToEndPullTheReader, ::testing::Values(Pull::SimulatorEnds, Pull::LinkRemoved),
                         [](const auto& info) { return std::string(titleOf(info.param)); });

TEST(EndToEndPortEvents, PullingAReleasedDeviceIsOnlyAnnounced) {
    NotificationDesk desk;
    ASSERT_TRUE(desk.ready());
    Scratch scratch;
    Simulator other(scratch.path("other"), {"--personality", "silent"});
    Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(other.started() && reader.started());
    Application app({.ports = {other.link(), reader.link()}, .sessionBus = desk.address()});
    ASSERT_TRUE(readerReady(app));
    // The program must have let go of this port before the device is pulled; otherwise the test
    // would pull a port still in use, which is another case.
    ASSERT_TRUE(waitForEvent(other, "HANGUP"));

    other.vanish();
    EXPECT_TRUE(app.waitForLine("Ports were disconnected: [other]"));
    ASSERT_TRUE(desk.waitForNotified(1));
    // The first note has come; half a second more gives a repeated one the time to show up in the
    // count.
    processEventsFor(500ms);
    ASSERT_EQ(desk.notified().size(), 1u);
    EXPECT_EQ(desk.notified()[0].summary, "Serial Port Disconnected");
    EXPECT_EQ(desk.notified()[0].body, "Serial Port other was disconnected from your computer.");
    expectNoSound(desk.notified()[0]);

    // The run goes on with the reader.
    EXPECT_EQ(app.request("alert"), "none");
    // The click has to arrive at the simulator as a command, which shows that the reader's line
    // outlived the pull of the other device.
    ASSERT_EQ(app.request("click MeasureButton"), "ok");
    EXPECT_TRUE(reader.waitForCommand("LN"));
    EXPECT_TRUE(app.running());
}

TEST(EndToEndPortEvents, PluggedInPortIsAnnouncedNotProbedAndItsNoteClosedAfterThreeSeconds) {
    NotificationDesk desk;
    ASSERT_TRUE(desk.ready());
    Scratch scratch;
    Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(reader.started());
    const QString laterLink = scratch.path("later");
    // The second path is handed over while nothing exists there, so the device started on it later
    // counts as plugged in during the run.
    Application app({.ports = {reader.link(), laterLink}, .sessionBus = desk.address()});
    ASSERT_TRUE(readerReady(app));

    Simulator later(laterLink, {"--personality", "silent"});
    ASSERT_TRUE(later.started());
    EXPECT_TRUE(app.waitForLine("Ports were connected: [later]"));
    ASSERT_TRUE(desk.waitForNotified(1));
    QElapsedTimer sinceNotified;
    sinceNotified.start();
    // A copy, since the list may grow while events are processed below, and a reference into it
    // could then dangle.
    const NotifyCall note = desk.notified()[0];
    EXPECT_EQ(note.summary, "Serial Port Connected");
    EXPECT_EQ(note.body, "Serial Port later was connected to your computer.");
    expectNoSound(note);

    ASSERT_TRUE(processEventsUntil([&] { return !desk.closed().empty(); }, 15s));
    // The clock starts only when the wait above has noticed the note, so the measured time can
    // fall a little short of three seconds. The bound of 2000 ms allows for that and still rules
    // out a note closed at once.
    EXPECT_GE(sinceNotified.elapsed(), 2000);  // three seconds after delivery, not at once
    EXPECT_EQ(desk.closed(), std::vector<uint>{note.id});
    EXPECT_EQ(desk.notified().size(), 1u);
    // Only announced: nobody opened the new device.
    EXPECT_EQ(countOf(kindsSeen(later), "CONNECT"), 0);

    // Pulled again: announced likewise, and the run goes on.
    later.vanish();
    EXPECT_TRUE(app.waitForLine("Ports were disconnected: [later]"));
    // Two, because the note for the connection is still in the list; the new one is at index 1.
    ASSERT_TRUE(desk.waitForNotified(2));
    EXPECT_EQ(desk.notified()[1].summary, "Serial Port Disconnected");
    EXPECT_EQ(desk.notified()[1].body, "Serial Port later was disconnected from your computer.");
    EXPECT_EQ(app.request("alert"), "none");
    EXPECT_TRUE(app.running());
}

namespace {

// The reader pulled, the operator goes on without it, and the reader comes
// back on the same path: it is offered and, taken, works as after a start.
TEST(EndToEndPortEvents, AReaderThatComesBackIsOfferedAndAdopted) {
    Scratch scratch;
    const QString link = scratch.path("reader");
    auto reader = std::make_unique<Simulator>(link);
    ASSERT_TRUE(reader->started());
    Application app({.ports = {link}});
    ASSERT_TRUE(readerReady(app));
    reader->vanish();
    auto alert = app.waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(textsOf(*alert).message, kNoReaderMessage);
    ASSERT_EQ(app.request("answer 1"), "ok");   // Continue Without Reader
    ASSERT_TRUE(app.waitForAnswer("text InitInfo", "No reader connected"));
    // The loss must have been announced before the reader returns. Brought back earlier on the
    // same path, it might never be seen as gone, and there would be no arrival to offer.
    ASSERT_TRUE(app.waitForLine("Ports were disconnected", 20s, true)) << escapedLines(app.lines());

    // A new simulator begins with an empty record, so the first command it holds, checked below,
    // is the first one sent after the return.
    reader = std::make_unique<Simulator>(link);
    ASSERT_TRUE(reader->started());
    // Only the start of the text is compared, since the port follows it. Waiting for this text
    // also keeps another alert from being taken for the offer.
    ASSERT_TRUE(app.waitFor("alert", [](const std::string& a) { return a.rfind("Reader found on ", 0) == 0; }, 30s))
        << app.request("alert") << "\n" << escapedLines(app.lines());
    alert = app.waitForAlert();
    ASSERT_TRUE(alert);
    // The alert comes as fields parted by tabs, with the button titles last and parted by bars.
    // Their order gives the numbers for "answer": 0 is "Use Reader", 1 is "Not Now".
    EXPECT_EQ(split(*alert, '\t').back(), "Use Reader|Not Now");
    ASSERT_EQ(app.request("answer 0"), "ok");
    // Probed as at the start, then the filter check; then ready to measure.
    EXPECT_TRUE(reader->waitForCommand("RLsf6"));
    EXPECT_EQ(reader->received().front(), "RS");
    EXPECT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0"));
    EXPECT_TRUE(app.waitForAnswer("text InitInfo", ""));
    ASSERT_EQ(app.request("close window"), "ok");
    EXPECT_EQ(app.waitForExit(), 0);
}

}  // namespace
