#pragma once
// The whole server: identity, lock, the reader's side on the main thread,
// the four features on gRPC, the announcement on the network.
#include <functional>
#include <memory>
#include <string>

#include "sila/options.h"

namespace grpc {
class Server;
}

namespace sila {

class Announcement;
class CancelService;
class Executions;
class LockService;
class ReaderRunner;
class ReaderService;
class ServerIdentity;
class ServerLock;
class SiLAServiceImpl;
class SimulationService;
class StateBoard;

class SilaServer {
public:
    explicit SilaServer(Options options);
    ~SilaServer();

    // Serves and starts looking for the reader; false with a reason.
    bool start(std::string& error);
    int port() const { return port_; }
    // After the command under way, `stopped` is called on the main thread.
    void requestStop(std::function<void()> stopped);
    // Ends every call and closes the port.
    void shutdown();

private:
    Options options_;
    int port_ = 0;
    std::unique_ptr<ServerIdentity> identity_;
    std::unique_ptr<ServerLock> lock_;
    std::unique_ptr<StateBoard> board_;
    std::unique_ptr<Executions> executions_;
    std::unique_ptr<ReaderRunner> runner_;
    std::unique_ptr<SiLAServiceImpl> silaService_;
    std::unique_ptr<LockService> lockService_;
    std::unique_ptr<CancelService> cancelService_;
    std::unique_ptr<ReaderService> readerService_;
    std::unique_ptr<SimulationService> simulationService_;
    std::unique_ptr<grpc::Server> server_;
    std::unique_ptr<Announcement> announcement_;
};

}  // namespace sila
