/*
 * Answers the two cancel calls by handing them to the ReaderRunner through `ask` and waiting up to
 * 60 seconds for the outcome. CancelCommand first looks the UUID up among the executions, so an
 * unknown or finished one is refused without troubling the runner.
 */
#include "sila/cancel_service.h"

#include "sila/feature_ids.h"
#include "sila/main_thread.h"
#include "sila/reader_runner.h"
#include "sila/sila_errors.h"

namespace sila {

namespace cc = sila2::org::silastandard::core::commands::cancelcontroller::v1;
using namespace std::chrono_literals;

grpc::Status CancelService::CancelCommand(grpc::ServerContext*, const cc::CancelCommand_Parameters* p,
                                          cc::CancelCommand_Responses*) {
    const std::string uuid = p->commandexecutionuuid().uuid().value();
    const auto execution = executions_.find(uuid);
    if (!execution || execution->finished())
        return definedError(errorId(kCancelController, "InvalidCommandExecutionUUID"),
                            "No command is being executed with this UUID.");
    ReaderRunner* runner = &runner_;
    // The lambda holds its own copies of the pointer and the UUID. No answer gives an empty
    // optional, while false means that the runner refused, hence the two checks.
    const auto done = ask<bool>(runner, [runner, uuid] { return runner->cancel(uuid); }, 60s);
    if (!done) return undefinedError("The reader's side did not answer.");
    if (!*done)
        return definedError(errorId(kCancelController, "OperationNotSupported"),
                            "The measurement has started; the read is finished and archived.");
    return grpc::Status::OK;
}

grpc::Status CancelService::CancelAll(grpc::ServerContext*, const cc::CancelAll_Parameters*, cc::CancelAll_Responses*) {
    ReaderRunner* runner = &runner_;
    // The `true` carries no news; it only tells an answer from none.
    if (!ask<bool>(runner, [runner] { runner->cancelAll(); return true; }, 60s))
        return undefinedError("The reader's side did not answer.");
    return grpc::Status::OK;
}

}  // namespace sila
