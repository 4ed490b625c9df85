/*
 * Turns gRPC calls for the reader into jobs on the main thread and reports on them from the gRPC
 * threads. Reads and calibration pass through accept, which checks the call, registers an
 * execution, posts the job and returns the execution's UUID without waiting. The client brings
 * that UUID back to the Info, Intermediate and Result calls, which find the execution by it and
 * read its snapshots or serialised responses. Plate moves take the same way in, but the call
 * blocks until the execution has finished. The waiting loops wake at least once per kInfoInterval,
 * which is how they notice a stopping server.
 */
#include "sila/reader_service.h"

#include <thread>

#include "sila/client_identity.h"
#include "sila/feature_ids.h"
#include "sila/lock_service.h"
#include "sila/main_thread.h"
#include "sila/reader_runner.h"
#include "sila/read_request.h"
#include "sila/sila_errors.h"

namespace sila {

using namespace std::chrono_literals;
using Kind = ReaderRunner::Kind;

namespace {

// How often a stream says how far a command has come when nothing changed.
constexpr std::chrono::milliseconds kInfoInterval{1000};

// Each execution is stored under this name, and the Info, Intermediate and Result handlers compare
// it with their own literals. Change a name in one place alone and a valid UUID is refused as
// unknown.
constexpr const char* commandName(Kind kind) {
    switch (kind) {
    case Kind::ReadPlate: return "ReadPlate";
    case Kind::ReadSeries: return "ReadSeries";
    case Kind::Calibrate: return "Calibrate";
    case Kind::PlateIn: return "MovePlateIn";
    case Kind::PlateOut: return "MovePlateOut";
    }
    // Reached only by a value outside the enum. Without a default case, a compiler that warns
    // about unhandled enumerators will point here when a Kind is added.
    return "";
}

// Serves both parameter messages, as they share these four fields. Count and interval keep the
// defaults of ReadRequest; ReadSeries sets them afterwards.
template <typename Parameters>
ReadRequest requestOf(const Parameters& p) {
    ReadRequest r;
    // The wire values are 64 bits wide and the request's fields are int. A plain cast could wrap
    // 4294967297 to 1, which looks like a sensible input; clamped, it becomes 1000000000. Negative
    // values all become -1, so they stay negative for validate to judge.
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -1, 1'000'000'000)); };
    r.measurementFilter = clamp(p.measurementfilter().value());
    r.referenceFilter = clamp(p.referencefilter().value());
    r.shakingMode = p.shakingmode().value();
    r.shakingSeconds = clamp(p.shakingseconds().value());
    return r;
}

void fillInfo(const Execution::Snapshot& s, fw::ExecutionInfo& info) {
    using S = Execution::Status;
    switch (s.status) {
    case S::Waiting: info.set_commandstatus(fw::ExecutionInfo::waiting); break;
    case S::Running: info.set_commandstatus(fw::ExecutionInfo::running); break;
    case S::Succeeded: info.set_commandstatus(fw::ExecutionInfo::finishedSuccessfully); break;
    case S::Failed: info.set_commandstatus(fw::ExecutionInfo::finishedWithError); break;
    }
    info.mutable_progressinfo()->set_value(s.progress);
    // The remaining time is in milliseconds and the message wants seconds plus nanoseconds: 2345
    // ms becomes 2 s and 345000000 ns.
    info.mutable_estimatedremainingtime()->set_seconds(s.remaining.count() / 1000);
    info.mutable_estimatedremainingtime()->set_nanos(static_cast<int>(s.remaining.count() % 1000) * 1'000'000);
}

// Also the answer when the UUID exists but belongs to another command, such as a calibration's
// UUID given to ReadPlate_Result.
grpc::Status invalidUuid() {
    return frameworkError(fw::FrameworkError::INVALID_COMMAND_EXECUTION_UUID, "No execution of this command has this UUID.");
}

}  // namespace

// The checks run from lock to reader to request, and the execution is added only after the last,
// so a refused call leaves none behind. A null request (calibration, plate moves) skips the filter
// checks. The kind comes as an int because the header only forward-declares ReaderRunner and
// cannot name its nested enum.
grpc::Status ReaderService::accept(grpc::ServerContext* context, int kindValue, const ReadRequest* request,
                                   bool series, fw::CommandConfirmation* confirmation) {
    const Kind kind = static_cast<Kind>(kindValue);
    if (grpc::Status lock = admitted(lock_, *context); !lock.ok()) return lock;
    // One view serves all the checks below, so state and filters come from the same moment. The
    // reader can still change before the job runs on the main thread.
    const StateBoard::View view = board_.view();
    if (view.state == ReaderState::NoReader)
        return definedError(errorId(kAbsorbanceReader, "NoReader"), "No reader is connected.");
    if (request) {
        // Filters count as known once one wavelength is above zero: 0, 0, 450 passes, while an
        // empty list or all zeros does not.
        const bool known = std::any_of(view.filters.begin(), view.filters.end(), [](int f) { return f > 0; });
        if (!known)
            return frameworkError(fw::FrameworkError::COMMAND_EXECUTION_NOT_ACCEPTED,
                                  "The reader's filters are not known yet; wait for the state Idle.");
        // Nothing is sent for a request the reader cannot do.
        if (const auto invalid = validate(*request, view.filters, series))
            return validationError(invalid->parameter, invalid->message);
    }
    ReaderRunner::Job job;
    job.kind = kind;
    if (request) job.request = *request;
    // Registered before the job is posted, so the UUID in the confirmation can be looked up even
    // while the main thread is still busy with something else.
    job.execution = executions_.add(commandName(kind));
    job.client = clientAddress(context->peer());
    if (confirmation) confirmation->mutable_commandexecutionuuid()->set_value(job.execution->uuid());
    // The lambda holds a copy of the job and the runner's pointer, and nothing from this call's
    // stack, which may be gone when the main thread gets to it.
    ReaderRunner* runner = &runner_;
    post(runner, [runner, job] { runner->submit(job); });
    return grpc::Status::OK;
}

grpc::Status ReaderService::ReadPlate(grpc::ServerContext* context, const ar::ReadPlate_Parameters* p,
                                      fw::CommandConfirmation* confirmation) {
    const ReadRequest request = requestOf(*p);
    return accept(context, static_cast<int>(Kind::ReadPlate), &request, false, confirmation);
}

grpc::Status ReaderService::ReadSeries(grpc::ServerContext* context, const ar::ReadSeries_Parameters* p,
                                       fw::CommandConfirmation* confirmation) {
    ReadRequest request = requestOf(*p);
    // Count has a lower ceiling than the other numbers: 5000000 reaches validate as 1000000.
    request.count = static_cast<int>(std::clamp<long long>(p->count().value(), -1, 1'000'000));
    request.intervalSeconds = static_cast<int>(std::clamp<long long>(p->intervalseconds().value(), -1, 1'000'000'000));
    return accept(context, static_cast<int>(Kind::ReadSeries), &request, true, confirmation);
}

grpc::Status ReaderService::Calibrate(grpc::ServerContext* context, const ar::Calibrate_Parameters*,
                                      fw::CommandConfirmation* confirmation) {
    return accept(context, static_cast<int>(Kind::Calibrate), nullptr, false, confirmation);
}

// Writes the current info at once, then again after each change or interval. Writing and the
// decision to end use the same snapshot, so the final status always goes out before the stream
// closes.
grpc::Status ReaderService::streamInfo(grpc::ServerContext* context, const fw::CommandExecutionUUID* uuid,
                                       const char* command, grpc::ServerWriter<fw::ExecutionInfo>* writer) {
    const auto execution = executions_.find(uuid->value());
    if (!execution || execution->command() != command) return invalidUuid();
    Execution::Snapshot s = execution->snapshot();
    for (;;) {
        fw::ExecutionInfo info;
        fillInfo(s, info);
        if (s.status == Execution::Status::Succeeded || s.status == Execution::Status::Failed) {
            // The last info goes out with the call's end, in one write.
            writer->WriteLast(info, grpc::WriteOptions());
            return grpc::Status::OK;
        }
        // A failed write means the client has gone, so there is nobody left to give an error to.
        // The execution itself carries on.
        if (!writer->Write(info)) return grpc::Status::OK;
        if (context->IsCancelled() || board_.view().stopping) return grpc::Status::OK;
        // Passing the version of the snapshot just written lets a change made since then count as
        // news. The interval also bounds how long a cancelled call or a stopping server goes
        // unnoticed.
        s = execution->waitChange(s.version, kInfoInterval);
    }
}

// Distinguishes four cases in order: unknown UUID, not finished, finished with an error, finished
// well. Only the last sets responses, so callers parse them only on OK.
grpc::Status ReaderService::result(const fw::CommandExecutionUUID* uuid, const char* command, std::string& responses) {
    const auto execution = executions_.find(uuid->value());
    if (!execution || execution->command() != command) return invalidUuid();
    if (!execution->finished())
        return frameworkError(fw::FrameworkError::COMMAND_EXECUTION_NOT_FINISHED, "The command has not finished yet.");
    if (const grpc::Status error = execution->error(); !error.ok()) return error;
    responses = execution->responses();
    return grpc::Status::OK;
}

grpc::Status ReaderService::ReadPlate_Info(grpc::ServerContext* c, const fw::CommandExecutionUUID* u,
                                           grpc::ServerWriter<fw::ExecutionInfo>* w) {
    return streamInfo(c, u, "ReadPlate", w);
}
grpc::Status ReaderService::ReadSeries_Info(grpc::ServerContext* c, const fw::CommandExecutionUUID* u,
                                            grpc::ServerWriter<fw::ExecutionInfo>* w) {
    return streamInfo(c, u, "ReadSeries", w);
}
grpc::Status ReaderService::Calibrate_Info(grpc::ServerContext* c, const fw::CommandExecutionUUID* u,
                                           grpc::ServerWriter<fw::ExecutionInfo>* w) {
    return streamInfo(c, u, "Calibrate", w);
}

grpc::Status ReaderService::ReadPlate_Result(grpc::ServerContext*, const fw::CommandExecutionUUID* u,
                                             ar::ReadPlate_Responses* r) {
    std::string bytes;
    grpc::Status status = result(u, "ReadPlate", bytes);
    if (status.ok()) r->ParseFromString(bytes);
    return status;
}
grpc::Status ReaderService::ReadSeries_Result(grpc::ServerContext*, const fw::CommandExecutionUUID* u,
                                              ar::ReadSeries_Responses* r) {
    std::string bytes;
    grpc::Status status = result(u, "ReadSeries", bytes);
    if (status.ok()) r->ParseFromString(bytes);
    return status;
}
// Calibration has no response fields to fill; the bytes are fetched only because result hands them
// out.
grpc::Status ReaderService::Calibrate_Result(grpc::ServerContext*, const fw::CommandExecutionUUID* u,
                                             ar::Calibrate_Responses*) {
    std::string bytes;
    return result(u, "Calibrate", bytes);
}

// Sends the pieces of a series as they arrive. Counting starts at zero, so a client that
// subscribes late first gets the pieces already stored. A failed series also ends this stream with
// OK; its error comes from ReadSeries_Result.
grpc::Status ReaderService::ReadSeries_Intermediate(grpc::ServerContext* context, const fw::CommandExecutionUUID* uuid,
                                                    grpc::ServerWriter<ar::ReadSeries_IntermediateResponses>* writer) {
    const auto execution = executions_.find(uuid->value());
    if (!execution || execution->command() != "ReadSeries") return invalidUuid();
    size_t sent = 0;
    Execution::Snapshot s = execution->snapshot();
    for (;;) {
        // The count doubles as the index to fetch from: with 3 sent and 5 stored, the next round
        // brings the last two. The list is fetched once per round, so raising the count inside the
        // loop does not disturb it.
        for (const std::string& bytes : execution->intermediatesFrom(sent)) {
            ar::ReadSeries_IntermediateResponses piece;
            piece.ParseFromString(bytes);
            if (!writer->Write(piece)) return grpc::Status::OK;
            ++sent;
        }
        if (s.status == Execution::Status::Succeeded || s.status == Execution::Status::Failed) {
            // The end is compared with a fresh snapshot, so a piece stored after the fetch above
            // is not lost: with 4 sent and 5 stored, the loop goes round again without waiting.
            if (sent >= execution->snapshot().intermediates) return grpc::Status::OK;
            continue;
        }
        if (context->IsCancelled() || board_.view().stopping) return grpc::Status::OK;
        s = execution->waitChange(s.version, kInfoInterval);
    }
}

// Makes an observable-style execution look like a plain call: accept registers and posts it, and
// its UUID is used here alone to find it again.
grpc::Status ReaderService::runAndWait(grpc::ServerContext* context, int kindValue, std::string& responses) {
    fw::CommandConfirmation confirmation;
    if (grpc::Status refused = accept(context, kindValue, nullptr, false, &confirmation); !refused.ok()) return refused;
    const auto execution = executions_.find(confirmation.commandexecutionuuid().value());
    // The carrier moves whether or not the client waits for it.
    Execution::Snapshot s = execution->snapshot();
    while (!execution->finished()) {
        if (board_.view().stopping) return undefinedError("The server is stopping.");
        // Stopping is flagged on the board, not on the execution, so it is the timeout of this
        // wait that lets the loop see it.
        s = execution->waitChange(s.version, kInfoInterval);
    }
    if (const grpc::Status error = execution->error(); !error.ok()) return error;
    responses = execution->responses();
    return grpc::Status::OK;
}

grpc::Status ReaderService::MovePlateIn(grpc::ServerContext* c, const ar::MovePlateIn_Parameters*,
                                        ar::MovePlateIn_Responses*) {
    std::string bytes;
    return runAndWait(c, static_cast<int>(Kind::PlateIn), bytes);
}

grpc::Status ReaderService::MovePlateOut(grpc::ServerContext* c, const ar::MovePlateOut_Parameters*,
                                         ar::MovePlateOut_Responses*) {
    std::string bytes;
    return runAndWait(c, static_cast<int>(Kind::PlateOut), bytes);
}

// Needs no lock, unlike the commands. Values go out in the board's order as they stand, and an
// empty list gives an empty response.
grpc::Status ReaderService::Get_AvailableFilters(grpc::ServerContext*, const ar::Get_AvailableFilters_Parameters*,
                                                 ar::Get_AvailableFilters_Responses* r) {
    for (int nm : board_.view().filters) r->add_availablefilters()->set_value(nm);
    return grpc::Status::OK;
}

grpc::Status ReaderService::Subscribe_ReaderState(grpc::ServerContext* context, const ar::Subscribe_ReaderState_Parameters*,
                                                  grpc::ServerWriter<ar::Subscribe_ReaderState_Responses>* writer) {
    StateBoard::View view = board_.view();
    // Empty at first and so unequal to any state, which makes the first pass send the current
    // state straight away.
    std::optional<ReaderState> written;
    for (;;) {
        if (view.stopping || context->IsCancelled()) return grpc::Status::OK;
        if (written != view.state) {
            ar::Subscribe_ReaderState_Responses r;
            r.mutable_readerstate()->set_value(stateName(view.state));
            if (!writer->Write(r)) return grpc::Status::OK;
            written = view.state;
        }
        // Returns after the interval even without news, hence the comparison above. A state that
        // comes and goes between two views is not reported.
        view = board_.waitChange(view.version, kInfoInterval);
    }
}

}  // namespace sila
