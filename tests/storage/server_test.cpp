// A lab's shared server: reads are kept here first and sent by their UUID;
// while the server is away they wait, and when it is back each arrives once.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QSqlQuery>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "archive_qt/archive_sender.h"
#include "archive_qt/archive_service.h"
#include "storage/archive_fixture.h"
#include "storage/postgres_server.h"
#include "support/layout_plate.h"
#include "support/sample_read_out.h"

using storage_test::PostgresServer;
using storage_test::RawConnection;
using testing_support::sampleReadOut;

namespace {

class ServerArchive : public storage_test::ArchiveFolder {
protected:
    static void SetUpTestSuite() {
        if (PostgresServer::binaries().empty()) return;
        server = new PostgresServer;
        std::string why;
        if (!server->start(&why)) {
            startProblem = why;
        }
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        ArchiveFolder::SetUp();
        if (!server) GTEST_SKIP() << "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)";
        ASSERT_TRUE(startProblem.empty()) << startProblem;
        ASSERT_TRUE(server->start());
        server->useRightPassword();
        database = "reads_" + std::to_string(++databases);
        ASSERT_TRUE(server->createDatabase(database));
    }
    void TearDown() override {
        if (server) {
            server->freeze(false);
            server->useRightPassword();
            server->start();
        }
    }

    storage::ServerAddress address() const { return server->address(database); }
    archive_qt::ArchiveTarget serverTarget() const {
        archive_qt::ArchiveTarget target;
        target.dialect = storage::Dialect::Postgres;
        target.server = address();
        return target;
    }
    // A rule of the lab's own on the server's reads table.
    void changeServerRule(const std::string& change) {
        archive_qt::SqlArchive remote(serverTarget(), false);
        ASSERT_FALSE(remote.open());
        QSqlQuery rule(remote.database().database());
        ASSERT_TRUE(rule.exec(QString::fromStdString("ALTER TABLE reads " + change)));
    }
    // What the server holds, seen as the archive on its own.
    std::int64_t onServer() {
        archive_qt::SqlArchive remote(serverTarget(), false);
        const storage::Result<std::int64_t> n = remote.count({});
        EXPECT_TRUE(n.ok()) << n.fault.detail;
        return n.value;
    }

    static PostgresServer* server;
    static std::string startProblem;
    static int databases;
    std::string database;
};

// Qt's warnings while it lives (the driver's own complaints among them).
class QtWarnings {
public:
    QtWarnings() {
        std::lock_guard lock(mutex());
        seen().clear();
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtDebugMsg || type == QtInfoMsg) return;
            std::lock_guard lock(mutex());
            seen().push_back(text.toStdString());
        });
    }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex());
        return seen();
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& seen() {
        static std::vector<std::string> lines;
        return lines;
    }
    QtMessageHandler previous_;
};

PostgresServer* ServerArchive::server = nullptr;
std::string ServerArchive::startProblem;
int ServerArchive::databases = 0;

// Runs the event loop until `done` holds or ten seconds pass.
bool waitFor(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QTimer deadline;
    bool timedOut = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    poll.start(20);
    deadline.start(10000);
    if (!done()) loop.exec();
    return !timedOut || done();
}

// Whether the archive's sending thread waits in poll() on a socket: on the
// server's answer.
bool senderWaitsOnSocket() {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name != "archive-sender") continue;
        std::ifstream syscall(task.path() / "syscall");
        long number = -1;
        std::string fds;
        if (!(syscall >> number >> fds) || (number != 7 && number != 271)) return false;   // poll, ppoll
        const auto* first = reinterpret_cast<const int*>(std::stoull(fds, nullptr, 16));
        const std::filesystem::path target =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(*first), error);
        return !error && target.string().rfind("socket:", 0) == 0;
    }
    return false;
}

struct RecordingListener : storage::ArchiveListener {
    void pendingChanged(std::int64_t n) override { waiting = n; }
    void serverFault(const storage::Fault& f) override { faults.push_back(f); }
    void serverBack() override { ++backs; }
    std::int64_t waiting = -1;
    std::vector<storage::Fault> faults;
    int backs = 0;
};

}  // namespace

TEST_F(ServerArchive, LayoutIsKeptOnTheServerWithItsRead) {
    archive_qt::SqlArchive remote(serverTarget(), false);
    ASSERT_FALSE(remote.open());
    const core::ReadOut with = layout_plate::read();
    ASSERT_TRUE(remote.store(with, storage_test::testProvenance()).ok());
    const auto plain = remote.store(sampleReadOut(5), storage_test::testProvenance());
    ASSERT_TRUE(plain.ok()) << plain.fault.detail;
    EXPECT_EQ(remote.load(with.id).value.layout, with.layout);
    EXPECT_EQ(remote.load(plain.value).value.layout, "");
}

TEST_F(ServerArchive, ALayoutChangedOnAnArchivedReadFollowsItToTheServer) {
    auto local = openArchive(false);
    const std::string early = local->store(sampleReadOut(1), {}).value;   // before the server was set
    local->setQueueForServer(true);
    const std::string later = local->store(sampleReadOut(2), {}).value;
    archive_qt::ArchiveSender sender(storage_test::sqliteTarget(path()), address());
    ASSERT_FALSE(sender.sendPending().fault);

    const std::string layout = layout_plate::read().layout;
    ASSERT_FALSE(local->setLayout(early, layout));
    ASSERT_FALSE(local->setLayout(later, "well,type,group,concentration\nA1,blank,,\n"));
    ASSERT_FALSE(local->setLayout(later, layout));   // the latest is what the server gets
    EXPECT_EQ(local->pendingCount().value, 2);
    const archive_qt::ArchiveSender::Outcome sent = sender.sendPending();
    ASSERT_FALSE(sent.fault) << sent.fault.detail;
    EXPECT_EQ(sent.waiting, 0);
    archive_qt::SqlArchive remote(serverTarget(), false);
    EXPECT_EQ(remote.load(early).value.layout, layout);
    EXPECT_EQ(remote.load(later).value.layout, layout);

    ASSERT_FALSE(local->setLayout(later, ""));
    ASSERT_FALSE(sender.sendPending().fault);
    EXPECT_EQ(remote.load(later).value.layout, "");
}

TEST_F(ServerArchive, ReadsWaitWhileTheServerIsAwayAndArriveOnce) {
    auto local = openArchive(true);
    archive_qt::ArchiveSender sender(storage_test::sqliteTarget(path()), address());
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(local->store(sampleReadOut(i), storage_test::testProvenance()).value);
    archive_qt::ArchiveSender::Outcome sent = sender.sendPending();
    ASSERT_FALSE(sent.fault) << sent.fault.detail;
    EXPECT_EQ(sent.sent, 3);
    EXPECT_EQ(sent.waiting, 0);

    // Gone between two writes: the open connection fails mid-transaction.
    ASSERT_TRUE(server->stop(true));
    for (int i = 3; i < 7; ++i) ids.push_back(local->store(sampleReadOut(i), storage_test::testProvenance()).value);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "stale connection" : "new connection");
        sent = sender.sendPending();
        EXPECT_EQ(sent.fault.kind, storage::FaultKind::Unreachable) << sent.fault.detail;
        EXPECT_FALSE(sent.localFault);
        EXPECT_EQ(sent.waiting, 4);
    }
    EXPECT_EQ(local->pendingCount().value, 4);
    EXPECT_EQ(local->count({}).value, 7);

    ASSERT_TRUE(server->start());
    sent = sender.sendPending();
    ASSERT_FALSE(sent.fault) << sent.fault.detail;
    EXPECT_EQ(sent.sent, 4);
    EXPECT_EQ(sent.waiting, 0);
    EXPECT_EQ(onServer(), 7);

    // A crash between the server's commit and the outbox's removal sends
    // the same reads again: the server keeps each once.
    {
        RawConnection raw(path());
        ASSERT_TRUE(raw.exec("INSERT INTO outbox (kind, item_id, queued_ms) SELECT 'read', id, 0 FROM reads"));
    }
    sent = sender.sendPending();
    ASSERT_FALSE(sent.fault) << sent.fault.detail;
    EXPECT_EQ(sent.sent, 7);
    EXPECT_EQ(onServer(), 7);

    archive_qt::SqlArchive remote(serverTarget(), false);
    for (size_t i = 0; i < ids.size(); ++i) {
        const storage::Result<archive_qt::StoredRead> there = remote.loadStored(ids[i]);
        ASSERT_TRUE(there.ok()) << there.fault.detail;
        const core::ReadOut expected = sampleReadOut(static_cast<int>(i));
        for (int w = 0; w < core::kWells; ++w) {
            EXPECT_EQ(there.value.readOut.wells[static_cast<size_t>(w)].measurement,
                      expected.wells[static_cast<size_t>(w)].measurement);
            EXPECT_EQ(there.value.readOut.wells[static_cast<size_t>(w)].value, expected.wells[static_cast<size_t>(w)].value);
        }
        EXPECT_EQ(there.value.readOut.raw, expected.raw);
        EXPECT_EQ(there.value.provenance.host, "bench-3");
    }
}

TEST_F(ServerArchive, NotesFollowTheirReadsToTheServer) {
    auto local = openArchive(false);
    // A read kept before the server was set: its note takes it along.
    const std::string early = local->store(sampleReadOut(1), {}).value;
    local->setQueueForServer(true);
    const std::string later = local->store(sampleReadOut(2), {}).value;
    const auto t0 = std::chrono::system_clock::now();
    ASSERT_FALSE(local->setNote(early, "Plate A", t0));
    ASSERT_FALSE(local->setNote(later, "Plate B", t0));
    ASSERT_FALSE(local->setNote(later, "Plate B, diluted", t0 + std::chrono::seconds(1)));

    archive_qt::ArchiveSender sender(storage_test::sqliteTarget(path()), address());
    const archive_qt::ArchiveSender::Outcome sent = sender.sendPending();
    ASSERT_FALSE(sent.fault) << sent.fault.detail;
    EXPECT_EQ(sent.waiting, 0);
    archive_qt::SqlArchive remote(serverTarget(), false);
    EXPECT_EQ(remote.loadStored(early).value.note, "Plate A");
    EXPECT_EQ(remote.loadStored(later).value.note, "Plate B, diluted");
    const storage::HistoryFilter search{std::nullopt, std::nullopt, "", "diluted"};
    EXPECT_EQ(remote.count(search).value, 1);
}

TEST_F(ServerArchive, RefusedLoginIsToldAndReadsWait) {
    auto local = openArchive(true);
    ASSERT_TRUE(local->store(sampleReadOut(1), {}).ok());
    server->useWrongPassword();
    archive_qt::ArchiveSender sender(storage_test::sqliteTarget(path()), address());
    const archive_qt::ArchiveSender::Outcome sent = sender.sendPending();
    EXPECT_EQ(sent.fault.kind, storage::FaultKind::LoginRefused) << sent.fault.detail;
    EXPECT_EQ(sent.waiting, 1);
    EXPECT_EQ(storage::alertFor(sent.fault, storage::FaultPlace::Server).message,
              "The archive server refused the login.");
    // The password never reaches the settings or the archive.
    RawConnection raw(path());
    EXPECT_EQ(raw.value("SELECT count(*) FROM reads WHERE raw LIKE '%Pl4te%'").toInt(), 0);
}

TEST_F(ServerArchive, ServiceSendsOnItsOwnThreadAndTellsAFaultOnce) {
    archive_qt::ArchiveConfig config;
    config.path = path();
    config.server = address();
    archive_qt::ArchiveService service(config);
    RecordingListener listener;
    service.setListener(&listener);
    ASSERT_FALSE(service.open());

    ASSERT_TRUE(service.store(sampleReadOut(1), {}).ok());
    EXPECT_TRUE(waitFor([&] { return onServer() == 1; }));
    EXPECT_TRUE(waitFor([&] { return listener.waiting == 0; }));

    ASSERT_TRUE(server->stop(true));
    ASSERT_TRUE(service.store(sampleReadOut(2), {}).ok());
    ASSERT_TRUE(service.store(sampleReadOut(3), {}).ok());
    EXPECT_TRUE(waitFor([&] { return !listener.faults.empty(); }));
    service.sendNow();
    EXPECT_TRUE(waitFor([&] { return listener.waiting == 2; }));
    EXPECT_EQ(listener.faults.size(), 1u);
    EXPECT_EQ(listener.faults.at(0).kind, storage::FaultKind::Unreachable);

    ASSERT_TRUE(server->start());
    service.sendNow();
    EXPECT_TRUE(waitFor([&] { return listener.backs == 1 && listener.waiting == 0; }));
    EXPECT_EQ(onServer(), 3);
    EXPECT_EQ(listener.faults.size(), 1u);
}

// A reply with a NUL and bytes that are no UTF-8: both databases keep the
// bytes exactly, and the server takes the read with the others.
TEST_F(ServerArchive, RawRepliesWithNulAndStrayBytesReachTheServerExactly) {
    auto local = openArchive(true);
    core::ReadOut odd = sampleReadOut(1);
    odd.raw = std::string("RN0.123\0 0.456\xff\xfe 0.789\r", 23);
    const std::string oddId = local->store(odd, storage_test::testProvenance()).value;
    const std::string plainId = local->store(sampleReadOut(2), storage_test::testProvenance()).value;
    ASSERT_FALSE(oddId.empty());
    EXPECT_EQ(local->load(oddId).value.raw, odd.raw);

    archive_qt::ArchiveSender sender(storage_test::sqliteTarget(path()), address());
    const archive_qt::ArchiveSender::Outcome sent = sender.sendPending();
    ASSERT_FALSE(sent.fault) << sent.fault.detail;
    EXPECT_EQ(sent.sent, 2);
    EXPECT_EQ(sent.waiting, 0);
    archive_qt::SqlArchive remote(serverTarget(), false);
    EXPECT_EQ(remote.load(oddId).value.raw, odd.raw);
    EXPECT_EQ(remote.load(plainId).value.raw, sampleReadOut(2).raw);
    // The text column a person reads holds the odd bytes written out.
    RawConnection raw(path());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT raw FROM reads WHERE id = '%1'").arg(QString::fromStdString(oddId)))
                  .toString()
                  .toStdString(),
              "RN0.123\\x00 0.456\\xFF\\xFE 0.789\r");
}

// The lab's server refuses one read for what it holds (here a rule the
// lab added): that read is set aside with the reason, the others are sent,
// and the sending is not held up by it again.
TEST_F(ServerArchive, AReadTheServerRefusesIsSetAsideAndTheRestAreSent) {
    ASSERT_NO_FATAL_FAILURE(changeServerRule("ADD CONSTRAINT lab_ports CHECK (port <> 'ttyBAD')"));
    auto local = openArchive(true);
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        core::ReadOut read = sampleReadOut(i);
        if (i == 1) read.port = "ttyBAD";
        ids.push_back(local->store(read, storage_test::testProvenance()).value);
    }
    ASSERT_FALSE(local->setNote(ids[1], "kept here", std::chrono::system_clock::now()));
    archive_qt::ArchiveSender sender(storage_test::sqliteTarget(path()), address());
    archive_qt::ArchiveSender::Outcome sent = sender.sendPending();
    EXPECT_EQ(sent.fault.kind, storage::FaultKind::Refused) << sent.fault.detail;
    EXPECT_NE(sent.fault.detail.find("lab_ports"), std::string::npos) << sent.fault.detail;
    EXPECT_FALSE(sent.localFault);
    EXPECT_EQ(sent.sent, 2);
    EXPECT_EQ(sent.setAside, 2);   // the read and its note
    EXPECT_EQ(sent.waiting, 0);
    EXPECT_EQ(onServer(), 2);
    RawConnection raw(path());
    EXPECT_NE(raw.value("SELECT refused FROM outbox WHERE kind = 'read'").toString().indexOf("lab_ports"), -1);
    EXPECT_EQ(storage::alertFor(sent.fault, storage::FaultPlace::Server).message, "The archive server refused a read.");

    ASSERT_TRUE(local->store(sampleReadOut(7), storage_test::testProvenance()).ok());
    sent = sender.sendPending();
    EXPECT_FALSE(sent.fault) << sent.fault.detail;
    EXPECT_EQ(sent.sent, 1);
    EXPECT_EQ(onServer(), 3);

    // What was set aside, with the read it belongs to and the reason.
    const auto setAside = local->setAsideItems();
    ASSERT_TRUE(setAside.ok()) << setAside.fault.detail;
    ASSERT_EQ(setAside.value.size(), 2u);
    EXPECT_EQ(setAside.value[0].kind, "read");
    EXPECT_EQ(setAside.value[1].kind, "note");
    for (const archive_qt::SetAsideItem& item : setAside.value) {
        EXPECT_EQ(item.readId, ids[1]);
        EXPECT_GT(item.refusedMs, 0);
    }
    EXPECT_NE(setAside.value[0].reason.find("lab_ports"), std::string::npos) << setAside.value[0].reason;
    EXPECT_EQ(setAside.value[1].reason, "The server does not have the read of this note.");
    EXPECT_EQ(local->pendingCount().value, 0);

    // The lab drops its rule; sent again, the read and its note arrive.
    ASSERT_NO_FATAL_FAILURE(changeServerRule("DROP CONSTRAINT lab_ports"));
    ASSERT_FALSE(local->sendAgain({setAside.value[0].seq, setAside.value[1].seq}));
    EXPECT_EQ(local->pendingCount().value, 1);
    EXPECT_TRUE(local->setAsideItems().value.empty());
    sent = sender.sendPending();
    EXPECT_FALSE(sent.fault) << sent.fault.detail;
    EXPECT_EQ(sent.sent, 2);
    EXPECT_EQ(onServer(), 4);
    archive_qt::SqlArchive remote(serverTarget(), false);
    EXPECT_EQ(remote.load(ids[1]).value.note, "kept here");
}

// A statement the server refused inside a transaction is freed after the
// transaction ends, not while it is aborted: the driver has nothing to
// complain about ("Unable to free statement").
TEST_F(ServerArchive, ARefusedReadLeavesNoStatementUnfreed) {
    ASSERT_NO_FATAL_FAILURE(changeServerRule("ADD CONSTRAINT lab_ports CHECK (port <> 'ttyBAD')"));
    auto local = openArchive(true);
    for (int i = 0; i < 3; ++i) {
        core::ReadOut read = sampleReadOut(i);
        if (i != 1) read.port = "ttyBAD";
        ASSERT_TRUE(local->store(read, storage_test::testProvenance()).ok());
    }
    QtWarnings warnings;
    {
        archive_qt::ArchiveSender sender(storage_test::sqliteTarget(path()), address());
        const archive_qt::ArchiveSender::Outcome sent = sender.sendPending();
        EXPECT_EQ(sent.fault.kind, storage::FaultKind::Refused) << sent.fault.detail;
        EXPECT_EQ(sent.sent, 1);
        EXPECT_EQ(sent.setAside, 2);
    }
    for (const std::string& line : warnings.lines()) EXPECT_EQ(line.find("Unable to free statement"), std::string::npos) << line;
}

// Quitting while the server has stopped answering (every server process
// stopped, the sender waiting on its answer): the program does not hang on
// the network, and the read that was being sent stays in the outbox.
TEST_F(ServerArchive, QuitWithAFrozenServerDoesNotHangAndKeepsTheReads) {
    archive_qt::ArchiveConfig config;
    config.path = path();
    config.server = address();
    auto service = std::make_unique<archive_qt::ArchiveService>(config);
    RecordingListener listener;
    service->setListener(&listener);
    ASSERT_FALSE(service->open());
    ASSERT_TRUE(service->store(sampleReadOut(1), {}).ok());
    ASSERT_TRUE(waitFor([&] { return listener.waiting == 0 && onServer() == 1; }));

    ASSERT_TRUE(server->freeze(true));
    ASSERT_TRUE(service->store(sampleReadOut(2), {}).ok());
    ASSERT_TRUE(waitFor(senderWaitsOnSocket)) << "the sender never waited on the server";
    const auto quitting = std::chrono::steady_clock::now();
    service.reset();
    // A bound on a hang, not a speed figure: without it this waits for good.
    EXPECT_LT(std::chrono::steady_clock::now() - quitting, std::chrono::seconds(3));

    ASSERT_TRUE(server->freeze(false));
    auto local = openArchive(true);
    EXPECT_EQ(local->pendingCount().value, 1);
    archive_qt::ArchiveSender sender(storage_test::sqliteTarget(path()), address());
    const archive_qt::ArchiveSender::Outcome sent = sender.sendPending();
    EXPECT_FALSE(sent.fault) << sent.fault.detail;
    EXPECT_EQ(onServer(), 2);
}

// Several programs that meet an empty server at the same moment (a lab's
// PCs started together) each get the archive: one sets the tables up, the
// others find them set up, none takes them for another program's.
TEST_F(ServerArchive, ProgramsSettingUpAnEmptyServerAtOnceEachGetTheArchive) {
    std::vector<std::thread> programs;
    std::mutex guard;
    std::vector<std::string> faults;
    for (int i = 0; i < 6; ++i)
        programs.emplace_back([&] {
            // Opened again and again, so that some looks straddle the moment
            // the first program's tables appear.
            for (int round = 0; round < 25; ++round) {
                archive_qt::SqlArchive remote(serverTarget(), false);
                if (const storage::Fault fault = remote.open(); fault) {
                    const std::lock_guard<std::mutex> lock(guard);
                    faults.push_back(fault.detail);
                }
            }
        });
    for (std::thread& program : programs) program.join();
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(onServer(), 0);
}

// Reads queued while one server was set wait for that server: a server set
// later does not get them, the first one still does.
TEST_F(ServerArchive, QueuedReadsWaitForTheServerTheyWereQueuedFor) {
    const std::string otherName = database + "_other";
    ASSERT_TRUE(server->createDatabase(otherName));
    const storage::ServerAddress other = server->address(otherName);
    auto local = openArchive(true);
    local->setServerKey(storage::serverKey(address()));
    ASSERT_TRUE(local->store(sampleReadOut(1), {}).ok());
    local->setServerKey(storage::serverKey(other));
    EXPECT_EQ(local->pendingCount().value, 0);
    ASSERT_TRUE(local->store(sampleReadOut(2), {}).ok());
    EXPECT_EQ(local->pendingCount().value, 1);

    archive_qt::ArchiveSender toOther(storage_test::sqliteTarget(path()), other);
    archive_qt::ArchiveSender::Outcome sent = toOther.sendPending();
    EXPECT_FALSE(sent.fault) << sent.fault.detail;
    EXPECT_EQ(sent.sent, 1);
    archive_qt::ArchiveSender toFirst(storage_test::sqliteTarget(path()), address());
    sent = toFirst.sendPending();
    EXPECT_FALSE(sent.fault) << sent.fault.detail;
    EXPECT_EQ(sent.sent, 1);
    EXPECT_EQ(onServer(), 1);
    archive_qt::ArchiveTarget otherTarget = serverTarget();
    otherTarget.server = other;
    archive_qt::SqlArchive otherServer(otherTarget, false);
    EXPECT_EQ(otherServer.count({}).value, 1);
}

// Two PCs with archives of their own: one kept reads before the server was
// chosen; "Send earlier reads" brings them, each once, however often it is
// asked, beside the other PC's reads.
TEST_F(ServerArchive, EarlierReadsArriveOnceBesideTheOtherPCs) {
    QTemporaryDir otherPc;
    archive_qt::ArchiveConfig first;
    first.path = path();
    std::vector<std::string> early;
    {
        archive_qt::ArchiveService alone(first);   // no server yet
        ASSERT_FALSE(alone.open());
        for (int i = 0; i < 3; ++i) early.push_back(alone.store(sampleReadOut(i), {"0.1", "ann", "pc-a"}).value);
        ASSERT_FALSE(alone.setNote(early[1], "Plate 2", std::chrono::system_clock::now()));
        EXPECT_EQ(alone.sendEarlierReads().kind, storage::FaultKind::Other);   // no server to send to
    }
    archive_qt::ArchiveConfig second;
    second.path = otherPc.filePath("archive.sqlite");
    second.server = address();
    archive_qt::ArchiveService other(second);
    ASSERT_FALSE(other.open());
    ASSERT_TRUE(other.store(sampleReadOut(7), {"0.1", "bea", "pc-b"}).ok());
    ASSERT_TRUE(waitFor([&] { return other.pendingCount().value == 0; }));

    first.server = address();
    archive_qt::ArchiveService service(first);
    RecordingListener listener;
    service.setListener(&listener);
    ASSERT_FALSE(service.open());
    EXPECT_EQ(onServer(), 1);   // choosing the server sends nothing kept before
    // The first time all three go, with progress up to the end; the second
    // time the server is asked and has them all: none is queued or sent.
    const std::pair<qint64, qint64> expected[] = {{3, 0}, {0, 3}};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::pair<qint64, qint64>> queued;
        std::vector<std::pair<qint64, qint64>> progress;
        QObject::connect(&service, &archive_qt::ArchiveService::earlierReadsQueued, &service,
                         [&](qint64 q, qint64 p) { queued.push_back({q, p}); });
        QObject::connect(&service, &archive_qt::ArchiveService::earlierReadsProgress, &service,
                         [&](qint64 d, qint64 t) { progress.push_back({d, t}); });
        ASSERT_FALSE(service.sendEarlierReads());
        ASSERT_TRUE(waitFor([&] { return !queued.empty() && (queued[0].first == 0 || (!progress.empty() && progress.back().first == progress.back().second && progress.back().second > 0)); }));
        EXPECT_EQ(queued[0], expected[round]);
        if (round == 0) {
            EXPECT_EQ(progress.front(), std::make_pair(qint64(0), qint64(3)));
            EXPECT_EQ(progress.back(), std::make_pair(qint64(3), qint64(3)));
        }
        EXPECT_EQ(service.pendingCount().value, 0);
        EXPECT_EQ(onServer(), 4);
        QObject::disconnect(&service, &archive_qt::ArchiveService::earlierReadsQueued, &service, nullptr);
        QObject::disconnect(&service, &archive_qt::ArchiveService::earlierReadsProgress, &service, nullptr);
    }
    archive_qt::SqlArchive remote(serverTarget(), false);
    EXPECT_EQ(remote.loadStored(early[1]).value.note, "Plate 2");
    EXPECT_EQ(remote.loadStored(early[0]).value.provenance.host, "pc-a");
    EXPECT_TRUE(listener.faults.empty());
}
