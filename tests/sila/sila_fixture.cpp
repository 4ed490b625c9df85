/*
 * Runs the server as a child process, talks to it over gRPC and looks into the archive it leaves
 * on disk. A test first calls startReader(), then startServer(), which starts a ServerProcess on
 * the simulator's link, learns the port from its output and connects a set of Clients. Commands go
 * out through those stubs, each with its own context(), and followToEnd() or waitForState() blocks
 * until the server reports what the test needs. The archive functions open the database file
 * directly, without asking the server.
 */
#include "sila/sila_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <csignal>

#include "sila/lock_service.h"
#include "sila/sila_errors.h"
#include "support/qt_events.h"

namespace sila_test {

// Blocks until the server has printed a line, has ended or 30 s are over. It throws nothing: in
// each failure port_ stays 0, and started() reports that.
ServerProcess::ServerProcess(const QString& configHome, const QString& dataHome, const QString& readerLink,
                             const QStringList& extra, const QString& systemBus)
    : configHome_(configHome) {
    testing_support::ensureCoreApplication();
    QDir().mkpath(configHome);
    QDir().mkpath(dataHome);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configHome);
    env.insert("XDG_DATA_HOME", dataHome);
    env.insert("LC_ALL", "C.UTF-8");
    // The child starts from the test's own environment, so settings of the machine that could
    // change its behaviour are taken out again.
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.remove("PLATEREADER_ARCHIVE_SERVER");
    if (!systemBus.isEmpty()) env.insert("DBUS_SYSTEM_BUS_ADDRESS", systemBus);
    process_.setProcessEnvironment(env);
    process_.setProgram(PLATEREADER_SILA_PATH);
    // Port 0 lets the system choose a free port, so servers running side by side do not collide.
    // The number is then known only from the server's output.
    QStringList arguments{"--reader", readerLink, "--bind", "127.0.0.1", "--port", "0"};
    if (systemBus.isEmpty()) arguments << "--no-discovery";
    process_.setArguments(arguments + extra);
    // Keeps error output apart from the text searched for the port; startServer() shows it when
    // the start fails.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    if (!process_.waitForStarted(10000)) return;
    // "platereader-sila: serving on port N (TLS)"
    std::string out;
    testing_support::processEventsUntil(
        [&] {
            // Output can arrive in pieces, so it is collected until a newline shows the line is
            // complete. Reading comes before the state check, so the last words of a process that
            // has ended are still picked up.
            out += process_.readAllStandardOutput().toStdString();
            return out.find('\n') != std::string::npos || process_.state() == QProcess::NotRunning;
        },
        30s);
    const std::string marker = "serving on port ";
    const size_t at = out.find(marker);
    // atoi stops at the first character that is no digit: "serving on port 50052 (TLS)" gives
    // 50052. With no digits it gives 0, which counts as not started.
    if (at != std::string::npos) port_ = std::atoi(out.c_str() + at + marker.size());
}

// Asks the server to end by itself and kills it only after 60 s. A process that a test has already
// waited for is left alone.
ServerProcess::~ServerProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    // The second wait collects the killed process before the QProcess member is destroyed.
    if (!process_.waitForFinished(60000)) process_.kill(), process_.waitForFinished(2000);
}

// No value means still running at the limit, -1 means ended by a crash or signal, and anything
// else is the exit code. Call it while state() is still Running, since waitForFinished() also
// returns false for a process already seen to end.
std::optional<int> ServerProcess::waitForExit(std::chrono::milliseconds limit) {
    if (!process_.waitForFinished(static_cast<int>(limit.count()))) return std::nullopt;
    if (process_.exitStatus() != QProcess::NormalExit) return -1;
    return process_.exitCode();
}

std::shared_ptr<grpc::Channel> ServerProcess::connect() const {
    // The server's own certificate is the only root the client trusts. The file must exist by now,
    // so connect only once started() is true.
    QFile pem(configHome_ + "/PlateReader/sila-certificate.pem");
    pem.open(QIODevice::ReadOnly);
    grpc::SslCredentialsOptions tls;
    tls.pem_root_certs = pem.readAll().toStdString();
    grpc::ChannelArguments arguments;
    // Each connection its own: two clients are two connections.
    arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    // TLS checks the certificate against the host in this target, so it has to be valid for
    // localhost. Creating the channel does not connect yet; the first call does.
    return grpc::CreateCustomChannel("localhost:" + std::to_string(port_), grpc::SslCredentials(tls), arguments);
}

// The five stubs share one channel and so act as one client. A test that needs a second client
// makes another Clients from another connect().
Clients::Clients(const std::shared_ptr<grpc::Channel>& channel)
    : reader(ar::AbsorbanceReader::NewStub(channel)),
      lock(lc::LockController::NewStub(channel)),
      service(ss::SiLAService::NewStub(channel)),
      cancel(cc::CancelController::NewStub(channel)),
      simulation(sc::SimulationController::NewStub(channel)) {}

std::unique_ptr<grpc::ClientContext> context(std::chrono::milliseconds limit, const std::string& lockIdentifier) {
    auto c = std::make_unique<grpc::ClientContext>();
    // The deadline is a point in time that covers the whole call. For a stream it limits the time
    // until the last message, not the gap between two.
    c->set_deadline(std::chrono::system_clock::now() + limit);
    if (!lockIdentifier.empty()) {
        lc::Metadata_LockIdentifier metadata;
        metadata.mutable_lockidentifier()->set_value(lockIdentifier);
        // The value is a serialized message, not text; gRPC carries such bytes only under a key
        // ending in "-bin".
        c->AddMetadata(sila::kLockMetadataKey, metadata.SerializeAsString());
    }
    return c;
}

ar::ReadPlate_Parameters readParameters(int filter, int reference, const std::string& mode, int seconds) {
    ar::ReadPlate_Parameters p;
    p.mutable_measurementfilter()->set_value(filter);
    p.mutable_referencefilter()->set_value(reference);
    p.mutable_shakingmode()->set_value(mode);
    p.mutable_shakingseconds()->set_value(seconds);
    return p;
}

ar::ReadSeries_Parameters seriesParameters(int filter, int count, int interval) {
    // Takes the shared fields from a ReadPlate request, so a series gets the same defaults as a
    // single read: reference filter 0, mode "none", 0 seconds.
    const ar::ReadPlate_Parameters one = readParameters(filter);
    ar::ReadSeries_Parameters p;
    *p.mutable_measurementfilter() = one.measurementfilter();
    *p.mutable_referencefilter() = one.referencefilter();
    *p.mutable_shakingmode() = one.shakingmode();
    *p.mutable_shakingseconds() = one.shakingseconds();
    p.mutable_count()->set_value(count);
    p.mutable_intervalseconds()->set_value(interval);
    return p;
}

// Reads until the server closes the stream or 120 s are over. If no message came, the result is a
// default ExecutionInfo, so callers check its status.
fw::ExecutionInfo followToEnd(ar::AbsorbanceReader::Stub& reader, const std::string& uuid, const std::string& command,
                              std::vector<fw::ExecutionInfo>* all) {
    auto c = context(120s);
    fw::CommandExecutionUUID id;
    id.set_value(uuid);
    std::unique_ptr<grpc::ClientReader<fw::ExecutionInfo>> stream;
    // The info stream is a separate method for each command, so the name must match the one that
    // gave the uuid; any other name is followed as a calibration.
    if (command == "ReadPlate") stream = reader.ReadPlate_Info(c.get(), id);
    else if (command == "ReadSeries") stream = reader.ReadSeries_Info(c.get(), id);
    else stream = reader.Calibrate_Info(c.get(), id);
    fw::ExecutionInfo info, last;
    while (stream->Read(&info)) {
        last = info;
        if (all) all->push_back(info);
    }
    stream->Finish();
    return last;
}

bool waitForState(ar::AbsorbanceReader::Stub& reader, const std::string& state, std::chrono::milliseconds limit) {
    auto c = context(limit);
    auto stream = reader.Subscribe_ReaderState(c.get(), ar::Subscribe_ReaderState_Parameters());
    ar::Subscribe_ReaderState_Responses r;
    bool seen = false;
    while (!seen && stream->Read(&r)) seen = r.readerstate().value() == state;
    // The subscription may still be open once the state was seen; cancelling it lets Finish()
    // return without waiting for the server to end it.
    c->TryCancel();
    stream->Finish();
    return seen;
}

// Flattens the kinds of SiLA error into one struct, so a test can compare plain strings. An
// undefined error has no identifier, and a framework error gives the name of its type.
Error errorOf(const grpc::Status& status) {
    fw::SiLAError e;
    if (!sila::decodeError(status, e)) return {};
    if (e.has_validationerror()) return {"validation", e.validationerror().parameter(), e.validationerror().message()};
    if (e.has_definedexecutionerror())
        return {"defined", e.definedexecutionerror().erroridentifier(), e.definedexecutionerror().message()};
    if (e.has_undefinedexecutionerror()) return {"undefined", "", e.undefinedexecutionerror().message()};
    if (e.has_frameworkerror())
        return {"framework", fw::FrameworkError::ErrorType_Name(e.frameworkerror().errortype()), e.frameworkerror().message()};
    return {};
}

namespace {
QString archivePath(const QString& dataHome) { return dataHome + "/PlateReader/archive.sqlite"; }

// Each row of `sql` as its first two columns.
template <typename Row>
std::vector<Row> archiveRows(const QString& dataHome, const char* sql, Row (*row)(const QSqlQuery&)) {
    std::vector<Row> out;
    {
        // A connection name of its own leaves Qt's default connection alone. The enclosing block
        // destroys the query and the handle before removeDatabase(), which must not run while
        // either is in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "sila_test_archive");
        db.setDatabaseName(archivePath(dataHome));
        // A database that does not open gives an empty list, just like one without reads.
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(sql);
            while (q.next()) out.push_back(row(q));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("sila_test_archive");
    return out;
}
}  // namespace

std::vector<std::pair<std::string, bool>> archivedReads(const QString& dataHome) {
    // The row type is spelled out because it cannot be deduced from a lambda; once it is known,
    // the lambda converts to the function pointer.
    return archiveRows<std::pair<std::string, bool>>(dataHome, "SELECT id, failed FROM reads ORDER BY seq",
                                                     [](const QSqlQuery& q) {
                                                         return std::pair(q.value(0).toString().toStdString(),
                                                                          q.value(1).toInt() != 0);
                                                     });
}

std::vector<std::pair<std::string, std::string>> archivedMakers(const QString& dataHome) {
    return archiveRows<std::pair<std::string, std::string>>(
        dataHome, "SELECT login, host FROM reads ORDER BY seq", [](const QSqlQuery& q) {
            return std::pair(q.value(0).toString().toStdString(), q.value(1).toString().toStdString());
        });
}

QByteArray archiveBytes(const QString& dataHome) {
    QByteArray bytes;
    // SQLite may hold recent pages in the write-ahead log before they reach the main file, so a
    // search of the main file alone could miss them. Files that are not there add nothing.
    for (const QString& path : {archivePath(dataHome), archivePath(dataHome) + "-wal", archivePath(dataHome) + "-journal"}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    return bytes;
}

void SilaTest::startReader(const QStringList& switches) {
    // startServer() hands the server this same "reader" path, so the two must stay equal.
    sim_ = std::make_unique<e2e::Simulator>(scratch_.path("reader"),
                                            QStringList{"--seed", "7", "--write-plate", scratch_.path("plate.txt")} +
                                                switches);
    ASSERT_TRUE(sim_->started());
}

void SilaTest::startServer(const QStringList& extra) {
    // The new process starts before the assignment destroys an old one, so a restart calls
    // stopServer() first or two servers would share the folders and the reader.
    server_ = std::make_unique<ServerProcess>(configHome(), dataHome(), scratch_.path("reader"), extra);
    ASSERT_TRUE(server_->started()) << server_->process().readAllStandardError().toStdString();
    clients_ = std::make_unique<Clients>(server_->connect());
    // The server can answer calls before its reader is ready; waiting here lets a test send its
    // first command at once.
    ASSERT_TRUE(waitForState(*clients_->reader, "Idle"));
}

std::string SilaTest::startRead(const ar::ReadPlate_Parameters& p, const std::string& lockIdentifier) {
    fw::CommandConfirmation confirmation;
    // The 60 s cover only the confirmation, not the measurement, which goes on after this returns
    // and is followed by its uuid.
    auto c = context(60s, lockIdentifier);
    const grpc::Status status = clients_->reader->ReadPlate(c.get(), p, &confirmation);
    EXPECT_TRUE(status.ok()) << status.error_message();
    return confirmation.commandexecutionuuid().value();
}

}  // namespace sila_test
