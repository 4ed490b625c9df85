/*
 * Declares the gRPC service through which a client cancels one execution by its UUID or everything
 * at once. The object keeps no state of its own beyond two references, so calls arriving on
 * different gRPC threads share only the runner and the executions.
 */
#pragma once
// CancelController: a read ends before its measurement, a series after the
// read under way.
#include "CancelController.grpc.pb.h"
#include "sila/execution.h"

class QObject;

namespace sila {

class ReaderRunner;

class CancelService : public sila2::org::silastandard::core::commands::cancelcontroller::v1::CancelController::Service {
public:
    CancelService(ReaderRunner& runner, Executions& executions) : runner_(runner), executions_(executions) {}

    grpc::Status CancelCommand(grpc::ServerContext*,
                               const sila2::org::silastandard::core::commands::cancelcontroller::v1::CancelCommand_Parameters*,
                               sila2::org::silastandard::core::commands::cancelcontroller::v1::CancelCommand_Responses*) override;
    grpc::Status CancelAll(grpc::ServerContext*,
                           const sila2::org::silastandard::core::commands::cancelcontroller::v1::CancelAll_Parameters*,
                           sila2::org::silastandard::core::commands::cancelcontroller::v1::CancelAll_Responses*) override;

private:
    // Neither is owned: both must outlive this service and any call still in progress.
    ReaderRunner& runner_;
    Executions& executions_;
};

}  // namespace sila
