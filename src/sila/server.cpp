/*
 * Builds the parts the services share, puts five services on one gRPC server and takes it down
 * again. The constructor makes the shared parts; start chooses the credentials, creates the
 * services over those parts, opens the port and only then sets the runner going and announces the
 * server. Stopping has two halves: requestStop lets the runner finish its job and calls back,
 * while shutdown closes the network side.
 */
#include "sila/server.h"

#include <absl/synchronization/mutex.h>
#include <grpcpp/grpcpp.h>

#include "sila/announcement.h"
#include "sila/cancel_service.h"
#include "sila/certificate.h"
#include "sila/execution.h"
#include "sila/lock_service.h"
#include "sila/reader_runner.h"
#include "sila/reader_service.h"
#include "sila/server_identity.h"
#include "sila/server_lock.h"
#include "sila/silaservice_service.h"
#include "sila/simulation_service.h"
#include "sila/state_board.h"

namespace sila {

namespace {
std::string listeningAddress(const std::string& bind, int port) {
    if (bind.empty()) return "[::]:" + std::to_string(port);
    if (bind.find(':') != std::string::npos) return "[" + bind + "]:" + std::to_string(port);
    return bind + ":" + std::to_string(port);
}
}  // namespace

// The runner takes the board by reference, so the board must exist first. What decides that is the
// order in which the members are declared, not the order of this list.
SilaServer::SilaServer(Options options)
    : options_(std::move(options)),
      identity_(std::make_unique<ServerIdentity>()),
      lock_(std::make_unique<ServerLock>()),
      board_(std::make_unique<StateBoard>()),
      executions_(std::make_unique<Executions>()),
      runner_(std::make_unique<ReaderRunner>(*board_, options_.verbose)) {}

SilaServer::~SilaServer() { shutdown(); }

// On false the runner has not been started and nothing has been announced, as both come after the
// port is known to be open.
bool SilaServer::start(std::string& error) {
    // Debian's Abseil checks every lock taken for cycles; gRPC takes many
    // per call. The server's own locks are never nested.
    absl::SetMutexDeadlockDetectionMode(absl::OnDeadlockCycle::kIgnore);
    std::shared_ptr<grpc::ServerCredentials> credentials;
    if (options_.insecure) {
        credentials = grpc::InsecureServerCredentials();
    } else {
        Credentials pair;
        const bool ok = options_.certificate.empty()
                            ? loadOrMakeCertificate(ServerIdentity::configFolder() + "/sila-certificate.pem",
                                                    ServerIdentity::configFolder() + "/sila-key.pem", pair, error)
                            : loadCertificate(options_.certificate, options_.key, pair, error);
        if (!ok) return false;
        grpc::SslServerCredentialsOptions tls;
        // The private key comes first in gRPC's pair; both are strings, so swapping them would
        // still compile.
        tls.pem_key_cert_pairs.push_back({pair.keyPem, pair.certificatePem});
        credentials = grpc::SslServerCredentials(tls);
    }
    silaService_ = std::make_unique<SiLAServiceImpl>(*identity_);
    lockService_ = std::make_unique<LockService>(*lock_);
    cancelService_ = std::make_unique<CancelService>(*runner_, *executions_);
    readerService_ = std::make_unique<ReaderService>(*runner_, *lock_, *board_, *executions_);
    simulationService_ = std::make_unique<SimulationService>(*runner_, *lock_, *board_);

    grpc::ServerBuilder builder;
    // One completion queue and few pollers: the calls are short, and
    // threads that poll on their own cost processor time when idle.
    builder.SetSyncServerOption(grpc::ServerBuilder::SyncServerOption::NUM_CQS, 1);
    builder.SetSyncServerOption(grpc::ServerBuilder::SyncServerOption::MIN_POLLERS, 1);
    // Limits the threads waiting for work, not those inside a handler, so long streams do not use
    // up the two.
    builder.SetSyncServerOption(grpc::ServerBuilder::SyncServerOption::MAX_POLLERS, 2);
    // No per-call bookkeeping for channel inspection.
    builder.AddChannelArgument(GRPC_ARG_ENABLE_CHANNELZ, 0);
    builder.AddListeningPort(listeningAddress(options_.bind, options_.port), credentials, &port_);
    // The builder keeps bare pointers, so the service objects must stay alive as long as the
    // server does.
    builder.RegisterService(silaService_.get());
    builder.RegisterService(lockService_.get());
    builder.RegisterService(cancelService_.get());
    builder.RegisterService(readerService_.get());
    builder.RegisterService(simulationService_.get());
    server_ = builder.BuildAndStart();
    // BuildAndStart fills port_ with the port actually bound and leaves 0 when binding failed. The
    // announcement uses this value, which also holds when the system was asked to pick a port.
    if (!server_ || port_ == 0) {
        server_.reset();
        error = "could not serve on " + listeningAddress(options_.bind, options_.port);
        return false;
    }
    runner_->start();
    if (!options_.noDiscovery)
        announcement_ = std::make_unique<Announcement>(
            Announcement::Record{identity_->uuid(), identity_->name(), PLATEREADER_VERSION,
                                 "96-well absorbance plate reader", port_});
    return true;
}

void SilaServer::requestStop(std::function<void()> stopped) { runner_->requestQuit(std::move(stopped)); }

// Order matters: the announcement goes first so that no new client is sent here, then the board
// tells the waiting loops to end, then the server closes. The destructor calls this again, when
// server_ may already be null.
void SilaServer::shutdown() {
    announcement_.reset();
    if (board_) board_->stop();
    if (server_) {
        // Calls still open after two seconds are cancelled. The reader service's loops look at the
        // stopping flag about once a second, so they normally return by themselves before that.
        server_->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(2));
        server_.reset();
    }
}

}  // namespace sila
