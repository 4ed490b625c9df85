/*
 * Switches between the simulated and the real reader. Both start calls go through change(), which
 * checks the lock, has the ReaderRunner make the switch through ask() and turns a failure into a
 * defined error. Reading the mode takes the published view instead, without the lock check or the
 * runner.
 */
#include "sila/simulation_service.h"

#include "sila/feature_ids.h"
#include "sila/lock_service.h"
#include "sila/main_thread.h"
#include "sila/reader_runner.h"
#include "sila/sila_errors.h"

namespace sila {

using namespace std::chrono_literals;

grpc::Status SimulationService::change(grpc::ServerContext* context, bool on) {
    if (grpc::Status lock = admitted(lock_, *context); !lock.ok()) return lock;
    ReaderRunner* runner = &runner_;
    struct Outcome {
        bool ok = false;
        std::string error;
    };
    // The lambda holds the runner pointer and the flag by value and returns its own Outcome, so it
    // refers to nothing on this call's stack. The wait is limited to 60 s.
    const auto outcome = ask<Outcome>(runner, [runner, on] {
        Outcome o;
        o.ok = runner->useSimulator(on, o.error);
        return o;
    }, 60s);
    const std::string failed = on ? "StartSimulationModeFailed" : "StartRealModeFailed";
    // No outcome and a refused switch share one error identifier; the message tells them apart.
    if (!outcome) return definedError(errorId(kSimulationController, failed), "The reader's side did not answer.");
    if (!outcome->ok) return definedError(errorId(kSimulationController, failed), outcome->error);
    return grpc::Status::OK;
}

grpc::Status SimulationService::StartSimulationMode(grpc::ServerContext* c, const sc::StartSimulationMode_Parameters*,
                                                    sc::StartSimulationMode_Responses*) {
    return change(c, true);
}

grpc::Status SimulationService::StartRealMode(grpc::ServerContext* c, const sc::StartRealMode_Parameters*,
                                              sc::StartRealMode_Responses*) {
    return change(c, false);
}

grpc::Status SimulationService::Get_SimulationMode(grpc::ServerContext*, const sc::Get_SimulationMode_Parameters*,
                                                   sc::Get_SimulationMode_Responses* r) {
    r->mutable_simulationmode()->set_value(board_.view().simulation);
    return grpc::Status::OK;
}

}  // namespace sila
