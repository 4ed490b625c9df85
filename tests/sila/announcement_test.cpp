// The server on the network: announced as _sila._tcp through a running
// Avahi daemon, and one line on standard error when there is none.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QStandardPaths>
#include <unistd.h>

#include "sila/sila_fixture.h"
#include "support/private_session_bus.h"
#include "support/qt_events.h"

using namespace sila_test;

namespace {

// Asks the server for its UUID over gRPC, with a new context because one serves a single call. A
// failed call is recorded but does not stop the test, and the text returned is then empty; callers
// check for a length of 36.
std::string serverUuid(Clients& clients) {
    ss::Get_ServerUUID_Responses r;
    auto c = context();
    EXPECT_TRUE(clients.service->Get_ServerUUID(c.get(), {}, &r).ok());
    return r.serveruuid().value();
}

// Reads the process's standard error until a line holds `text` or it ends.
bool waitForLine(QProcess& process, const QString& text, QString& seen, std::chrono::milliseconds limit = 30s) {
    testing_support::ensureCoreApplication();
    testing_support::processEventsUntil(
        [&] {
            // Takes both channels, as avahi-browse prints its results on standard output. Reading
            // drains the process's buffers, so the text is gathered in `seen`, where the caller
            // can go on examining it.
            seen += QString::fromLocal8Bit(process.readAllStandardError() + process.readAllStandardOutput());
            return seen.contains(text) || process.state() == QProcess::NotRunning;
        },
        limit);
    // Decided by the text and not by how the wait ended: a process that exits without printing it
    // gives false, as does the time limit.
    return seen.contains(text);
}

// avahi-daemon on the test's own bus, in a mount namespace of its own with a
// fresh /run (its runtime folder must belong to its user: root is needed).
class AvahiDaemon {
public:
    // Starts the daemon and waits until it is usable. Whatever prevents that is put into problem_
    // instead of failing here, so the test can choose to skip.
    AvahiDaemon(const QString& folder, const QString& bus) {
        if (::geteuid() != 0) {
            problem_ = "avahi-daemon's runtime folder needs root";
            return;
        }
        for (const char* program : {"avahi-daemon", "avahi-browse", "unshare"})
            if (QStandardPaths::findExecutable(program).isEmpty()) {
                problem_ = QString("%1 is not installed").arg(program);
                return;
            }
        testing_support::ensureCoreApplication();
        QFile config(folder + "/avahi-daemon.conf");
        config.open(QIODevice::WriteOnly);
        // Keeps the daemon to the loopback interface and IPv4, with D-Bus on because the server
        // and the readiness check reach it that way.
        config.write("[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\nenable-dbus=yes\n"
                     "[wide-area]\nenable-wide-area=no\n[publish]\npublish-hinfo=no\npublish-workstation=no\n");
        config.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes the private bus the system bus for this process, so the machine's own bus is left
        // alone.
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", bus);
        daemon_.setProcessEnvironment(env);
        // The argument after the script becomes $0, which passes the config path without quoting
        // it into the shell text. unshare runs sh in its own process and exec then replaces sh, so
        // the signals sent by the destructor reach the daemon itself.
        daemon_.start("unshare", {"-m", "sh", "-c",
                                  "mount -t tmpfs tmpfs /run && exec avahi-daemon --no-drop-root --no-chroot "
                                  "--no-rlimits --no-proc-title -f \"$0\"",
                                  config.fileName()});
        // Ready once it holds its name on the bus (it logs to syslog, not to us).
        QDBusConnection connection = QDBusConnection::connectToBus(bus, "avahi-ready");
        // Also ends when the process stops, so a daemon that fails at once does not cost the full
        // 30 s.
        const bool ready = testing_support::processEventsUntil(
            [&] {
                return daemon_.state() == QProcess::NotRunning ||
                       connection.interface()->isServiceRegistered("org.freedesktop.Avahi").value();
            },
            30s);
        QDBusConnection::disconnectFromBus("avahi-ready");
        // Covers both a daemon that never took its name in time and one that exited.
        if (!ready || daemon_.state() == QProcess::NotRunning)
            problem_ = "avahi-daemon did not start: " + QString::fromLocal8Bit(daemon_.readAllStandardError());
    }
    // Asks the daemon to stop, and kills it if it has not done so within 10 s. Waiting after the
    // kill keeps the QProcess from being destroyed while its process still runs.
    ~AvahiDaemon() {
        if (daemon_.state() == QProcess::NotRunning) return;
        daemon_.terminate();
        if (!daemon_.waitForFinished(10000)) daemon_.kill(), daemon_.waitForFinished(3000);
    }
    // Empty once the daemon is up; otherwise the reason to skip.
    const QString& problem() const { return problem_; }

private:
    QProcess daemon_;
    QString problem_;
};

}  // namespace

// Runs bus, daemon and server in that order, then looks for the announcement with a separate
// browser. The bus is declared before the daemon and so outlives it.
TEST_F(SilaTest, WithAnAvahiDaemonTheServerIsAnnouncedWithItsUuidPortAndTxtRecord) {
    testing_support::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.problem().toStdString();
    AvahiDaemon avahi(scratch_.path(""), bus.address());
    // A machine without root or the Avahi tools skips the test, while a bus that does not start
    // fails it above.
    if (!avahi.problem().isEmpty()) GTEST_SKIP() << avahi.problem().toStdString();

    server_ = std::make_unique<ServerProcess>(configHome(), dataHome(), scratch_.path("reader"), QStringList{},
                                              bus.address());
    ASSERT_TRUE(server().started());
    clients_ = std::make_unique<Clients>(server().connect());
    const std::string uuid = serverUuid(clients());
    // A UUID in text form is 32 hex digits and 4 hyphens.
    ASSERT_EQ(uuid.size(), 36u);

    QProcess browse;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", bus.address());
    browse.setProcessEnvironment(env);
    browse.start("avahi-browse", {"--resolve", "--parsable", "_sila._tcp"});
    // "=;lo;IPv4;<uuid>;_sila._tcp;local;<host>;<address>;<port>;<txt>"
    const QString resolved = QString("=;lo;IPv4;%1;_sila._tcp;local;").arg(QString::fromStdString(uuid));
    QString seen;
    ASSERT_TRUE(waitForLine(browse, resolved, seen)) << seen.toStdString();
    // Started without an option to end by itself, the browser would go on watching for services.
    browse.kill();
    browse.waitForFinished(3000);
    // The output can hold other lines before and after, so the one that begins with the resolved
    // prefix is cut out up to its line end.
    QString line = seen.mid(seen.indexOf(resolved));
    line = line.left(line.indexOf('\n'));
    const QStringList fields = line.split(';');
    // Split at the semicolons, the prefix fills fields 0 to 5, host and address are 6 and 7, the
    // port is 8 and the TXT record 9, so at least ten are needed.
    ASSERT_GE(fields.size(), 10) << line.toStdString();
    EXPECT_EQ(fields[8].toInt(), server().port());
    EXPECT_TRUE(fields[9].contains("\"version=" PLATEREADER_VERSION "\"")) << line.toStdString();
    EXPECT_TRUE(fields[9].contains("\"server_name=Plate Reader\"")) << line.toStdString();
    EXPECT_EQ(server().process().readAllStandardError().indexOf("not announced"), -1);
}

// Gives the server a working bus without Avahi on it, and checks that it reports this in a single
// line and still answers calls.
TEST_F(SilaTest, WithoutAnAvahiDaemonOneLineSaysTheServerIsNotAnnounced) {
    // A bus on which no daemon answers.
    testing_support::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.problem().toStdString();
    server_ = std::make_unique<ServerProcess>(configHome(), dataHome(), scratch_.path("reader"), QStringList{},
                                              bus.address());
    ASSERT_TRUE(server().started());
    QString seen;
    ASSERT_TRUE(waitForLine(server().process(), "not announced", seen)) << seen.toStdString();
    // The server serves all the same.
    clients_ = std::make_unique<Clients>(server().connect());
    EXPECT_EQ(serverUuid(clients()).size(), 36u);
    // Adds what was written to standard error after the awaited line, so that a second message
    // would be counted too.
    seen += QString::fromLocal8Bit(server().process().readAllStandardError());
    // Once the final line end is trimmed, no newline left means exactly one line.
    EXPECT_EQ(seen.trimmed().count('\n'), 0) << seen.toStdString();
    EXPECT_TRUE(seen.startsWith("platereader-sila: not announced on the network (DNS-SD): ")) << seen.toStdString();
}
