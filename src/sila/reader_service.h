/*
 * Answers the reader's calls on several gRPC threads at once while keeping no state of its own
 * between them. What one call needs to know of another goes through the shared executions, and
 * what it needs to know of the reader through the board. An observable command is therefore a
 * family of calls tied together by a UUID: one starts it, the others follow it and fetch the
 * outcome.
 */
#pragma once
// AbsorbanceReader: the reader's own feature. Calls are checked against the
// lock and validated on the gRPC thread; the work is carried to the main
// thread, the observable commands' progress read back from their executions.
#include "AbsorbanceReader.grpc.pb.h"
#include "sila/execution.h"
#include "sila/server_lock.h"
#include "sila/state_board.h"

namespace sila {

// Enough for the reference held below, and the reason the private methods take the command's kind
// as an int.
class ReaderRunner;

namespace ar = sila2::org::platereader::instruments::absorbancereader::v1;
namespace fw = sila2::org::silastandard;

// The handlers are synchronous: each holds its gRPC thread until it returns, so an Info stream or
// a plate move occupies one for its whole length.
class ReaderService : public ar::AbsorbanceReader::Service {
public:
    // Stores references and owns none of the four, so all of them must outlive the service.
    ReaderService(ReaderRunner& runner, ServerLock& lock, StateBoard& board, Executions& executions)
        : runner_(runner), lock_(lock), board_(board), executions_(executions) {}

    grpc::Status ReadPlate(grpc::ServerContext*, const ar::ReadPlate_Parameters*, fw::CommandConfirmation*) override;
    grpc::Status ReadPlate_Info(grpc::ServerContext*, const fw::CommandExecutionUUID*,
                                grpc::ServerWriter<fw::ExecutionInfo>*) override;
    grpc::Status ReadPlate_Result(grpc::ServerContext*, const fw::CommandExecutionUUID*, ar::ReadPlate_Responses*) override;
    grpc::Status ReadSeries(grpc::ServerContext*, const ar::ReadSeries_Parameters*, fw::CommandConfirmation*) override;
    grpc::Status ReadSeries_Info(grpc::ServerContext*, const fw::CommandExecutionUUID*,
                                 grpc::ServerWriter<fw::ExecutionInfo>*) override;
    grpc::Status ReadSeries_Intermediate(grpc::ServerContext*, const fw::CommandExecutionUUID*,
                                         grpc::ServerWriter<ar::ReadSeries_IntermediateResponses>*) override;
    grpc::Status ReadSeries_Result(grpc::ServerContext*, const fw::CommandExecutionUUID*,
                                   ar::ReadSeries_Responses*) override;
    grpc::Status Calibrate(grpc::ServerContext*, const ar::Calibrate_Parameters*, fw::CommandConfirmation*) override;
    grpc::Status Calibrate_Info(grpc::ServerContext*, const fw::CommandExecutionUUID*,
                                grpc::ServerWriter<fw::ExecutionInfo>*) override;
    grpc::Status Calibrate_Result(grpc::ServerContext*, const fw::CommandExecutionUUID*, ar::Calibrate_Responses*) override;
    // The plate moves hand out no UUID, so they have no Info or Result call; the outcome is the
    // status of the call itself.
    grpc::Status MovePlateIn(grpc::ServerContext*, const ar::MovePlateIn_Parameters*, ar::MovePlateIn_Responses*) override;
    grpc::Status MovePlateOut(grpc::ServerContext*, const ar::MovePlateOut_Parameters*, ar::MovePlateOut_Responses*) override;
    grpc::Status Get_AvailableFilters(grpc::ServerContext*, const ar::Get_AvailableFilters_Parameters*,
                                      ar::Get_AvailableFilters_Responses*) override;
    grpc::Status Subscribe_ReaderState(grpc::ServerContext*, const ar::Subscribe_ReaderState_Parameters*,
                                       grpc::ServerWriter<ar::Subscribe_ReaderState_Responses>*) override;

private:
    // OK and the execution, or the error that refuses the command.
    grpc::Status accept(grpc::ServerContext* context, int kind, const struct ReadRequest* request, bool series,
                        fw::CommandConfirmation* confirmation);
    grpc::Status runAndWait(grpc::ServerContext* context, int kind, std::string& responses);
    // The command must be spelled as the execution was registered, otherwise the UUID counts as
    // invalid.
    grpc::Status streamInfo(grpc::ServerContext* context, const fw::CommandExecutionUUID* uuid, const char* command,
                            grpc::ServerWriter<fw::ExecutionInfo>* writer);
    // The finished execution's serialised responses, or the error.
    grpc::Status result(const fw::CommandExecutionUUID* uuid, const char* command, std::string& responses);

    // Lives on the main thread, so handlers reach it by posting and do not call it directly.
    ReaderRunner& runner_;
    ServerLock& lock_;
    StateBoard& board_;
    // The same table the cancel service works on, which is how a UUID handed out here can be
    // cancelled there.
    Executions& executions_;
};

}  // namespace sila
