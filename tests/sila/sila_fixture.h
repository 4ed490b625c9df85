#pragma once
// platereader-sila as a process of its own against the simulated reader on
// a pseudo-terminal, with fresh settings and archive folders, and real gRPC
// clients over TLS trusting the certificate the server made.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <chrono>
#include <grpcpp/grpcpp.h>
#include <memory>
#include <optional>
#include <string>

#include "AbsorbanceReader.grpc.pb.h"
#include "LockController.grpc.pb.h"
#include "CancelController.grpc.pb.h"
#include "SiLAService.grpc.pb.h"
#include "SimulationController.grpc.pb.h"
#include "support/e2e.h"

namespace sila_test {

using namespace std::chrono_literals;
namespace ar = sila2::org::platereader::instruments::absorbancereader::v1;
namespace fw = sila2::org::silastandard;
namespace lc = sila2::org::silastandard::core::lockcontroller::v1;
namespace ss = sila2::org::silastandard::core::silaservice::v1;
namespace cc = sila2::org::silastandard::core::commands::cancelcontroller::v1;
namespace sc = sila2::org::silastandard::core::simulationcontroller::v1;

class ServerProcess {
public:
    // `configHome` and `dataHome` outlive the process (a restart reuses them).
    // Announced on the network only with `systemBus` (the bus an Avahi
    // daemon would answer on; none of the machine's).
    ServerProcess(const QString& configHome, const QString& dataHome, const QString& readerLink,
                  const QStringList& extra = {}, const QString& systemBus = {});
    ~ServerProcess();

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    QProcess& process() { return process_; }
    // A new connection (its own channel: another client).
    std::shared_ptr<grpc::Channel> connect() const;
    // Waits for the exit; its status, or nothing when it did not end in time.
    std::optional<int> waitForExit(std::chrono::milliseconds limit);

private:
    QProcess process_;
    QString configHome_;
    int port_ = 0;
};

struct Clients {
    explicit Clients(const std::shared_ptr<grpc::Channel>& channel);
    std::unique_ptr<ar::AbsorbanceReader::Stub> reader;
    std::unique_ptr<lc::LockController::Stub> lock;
    std::unique_ptr<ss::SiLAService::Stub> service;
    std::unique_ptr<cc::CancelController::Stub> cancel;
    std::unique_ptr<sc::SimulationController::Stub> simulation;
};

// A context that waits up to `limit` and carries the lock identifier if given.
std::unique_ptr<grpc::ClientContext> context(std::chrono::milliseconds limit = 60s,
                                             const std::string& lockIdentifier = {});

ar::ReadPlate_Parameters readParameters(int filter, int reference = 0, const std::string& mode = "none",
                                        int seconds = 0);
// A series of `count` single-filter reads without shaking, `interval` seconds apart.
ar::ReadSeries_Parameters seriesParameters(int filter, int count, int interval = 0);

// Follows the execution's info stream to its end; the last info.
fw::ExecutionInfo followToEnd(ar::AbsorbanceReader::Stub& reader, const std::string& uuid, const std::string& command,
                              std::vector<fw::ExecutionInfo>* all = nullptr);
// Waits for the reader state through the subscription.
bool waitForState(ar::AbsorbanceReader::Stub& reader, const std::string& state, std::chrono::milliseconds limit = 60s);

// The SiLA error a failed call carries ("" fields when none).
struct Error {
    std::string kind;        // "validation", "defined", "undefined", "framework", ""
    std::string identifier;  // parameter or error identifier
    std::string message;
};
Error errorOf(const grpc::Status& status);

// The ids of the reads in the archive file, oldest first, and whether each failed.
std::vector<std::pair<std::string, bool>> archivedReads(const QString& dataHome);
// Who made each archived read, oldest first: its login and host.
std::vector<std::pair<std::string, std::string>> archivedMakers(const QString& dataHome);
// The archive file's bytes, with the journal's if one is left.
QByteArray archiveBytes(const QString& dataHome);

// The fixture: a simulated reader and the server on it, both fresh.
class SilaTest : public ::testing::Test {
protected:
    void startReader(const QStringList& switches = {});
    // Starts the server and waits until the reader is idle.
    void startServer(const QStringList& extra = {});
    void stopServer() { server_.reset(); }
    e2e::Simulator& sim() { return *sim_; }
    ServerProcess& server() { return *server_; }
    Clients& clients() { return *clients_; }
    QString dataHome() const { return scratch_.path("data"); }
    QString configHome() const { return scratch_.path("config"); }
    std::string startRead(const ar::ReadPlate_Parameters& p, const std::string& lockIdentifier = {});

    e2e::Scratch scratch_;
    std::unique_ptr<e2e::Simulator> sim_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<Clients> clients_;
};

}  // namespace sila_test
