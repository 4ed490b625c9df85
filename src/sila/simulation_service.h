/*
 * Declares the gRPC service that switches the reader's mode. Changes go to the ReaderRunner after
 * the ServerLock is consulted, while the current mode is read from the StateBoard.
 */
#pragma once
// SimulationController: a scheduler rehearses its run on the program's own
// simulated reader, then goes back to the real one.
#include "SimulationController.grpc.pb.h"
#include "sila/server_lock.h"
#include "sila/state_board.h"

namespace sila {

// A forward declaration is enough for the reference kept here; the .cpp includes the full type.
class ReaderRunner;

namespace sc = sila2::org::silastandard::core::simulationcontroller::v1;

class SimulationService : public sc::SimulationController::Service {
public:
    SimulationService(ReaderRunner& runner, ServerLock& lock, StateBoard& board)
        : runner_(runner), lock_(lock), board_(board) {}

    grpc::Status StartSimulationMode(grpc::ServerContext*, const sc::StartSimulationMode_Parameters*,
                                     sc::StartSimulationMode_Responses*) override;
    grpc::Status StartRealMode(grpc::ServerContext*, const sc::StartRealMode_Parameters*,
                               sc::StartRealMode_Responses*) override;
    grpc::Status Get_SimulationMode(grpc::ServerContext*, const sc::Get_SimulationMode_Parameters*,
                                    sc::Get_SimulationMode_Responses*) override;

private:
    // `on` is true for the simulated reader, false for the real one.
    grpc::Status change(grpc::ServerContext* context, bool on);

    // These three are borrowed and must outlive the service.
    ReaderRunner& runner_;
    ServerLock& lock_;
    StateBoard& board_;
};

}  // namespace sila
