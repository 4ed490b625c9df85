/*
 * Serves the lock feature over gRPC and gives the server's calls their lock check, both on one
 * shared ServerLock. A call's identifier travels in its metadata: lockIdentifier takes it out and
 * admitted lets the ServerLock judge it. The service methods check the request's own fields where
 * needed and then turn the lock's answer into OK or a defined error of the lock feature.
 */
#include "sila/lock_service.h"

#include "sila/feature_ids.h"
#include "sila/sila_errors.h"

namespace sila {

namespace lc = sila2::org::silastandard::core::lockcontroller::v1;

std::optional<std::string> lockIdentifier(const grpc::ServerContext& context) {
    const auto& metadata = context.client_metadata();
    const auto it = metadata.find(kLockMetadataKey);
    if (it == metadata.end()) return std::nullopt;
    lc::Metadata_LockIdentifier message;
    // The metadata value is a counted run of bytes, not a C string, so its size goes along. Bytes
    // that do not parse count as no identifier, while a parsed message without one yields an empty
    // string.
    if (!message.ParseFromArray(it->second.data(), static_cast<int>(it->second.size()))) return std::nullopt;
    return message.lockidentifier().value();
}

grpc::Status admitted(ServerLock& lock, const grpc::ServerContext& context) {
    if (lock.admits(lockIdentifier(context))) return grpc::Status::OK;
    return definedError(errorId(kLockController, "InvalidLockIdentifier"),
                        "The server is locked by another client; send its lock identifier.");
}

grpc::Status LockService::LockServer(grpc::ServerContext*, const lc::LockServer_Parameters* request,
                                     lc::LockServer_Responses*) {
    // An unset timeout reads as 0 in protobuf, so it passes as no timeout; -1 is refused before
    // the lock is touched.
    const long long timeout = request->timeout().value();
    if (timeout < 0) return validationError("Timeout", "Seconds, 0 for no timeout.");
    if (request->lockidentifier().value().empty())
        return validationError("LockIdentifier", "A lock identifier must not be empty.");
    if (!lock_.lock(request->lockidentifier().value(), std::chrono::seconds(timeout)))
        return definedError(errorId(kLockController, "ServerAlreadyLocked"), "The server is locked already.");
    return grpc::Status::OK;
}

grpc::Status LockService::UnlockServer(grpc::ServerContext*, const lc::UnlockServer_Parameters* request,
                                       lc::UnlockServer_Responses*) {
    switch (lock_.unlock(request->lockidentifier().value())) {
    case ServerLock::Unlock::Done: return grpc::Status::OK;
    case ServerLock::Unlock::NotLocked:
        return definedError(errorId(kLockController, "ServerNotLocked"), "The server is not locked.");
    case ServerLock::Unlock::WrongIdentifier:
        return definedError(errorId(kLockController, "InvalidLockIdentifier"), "This is not the lock's identifier.");
    }
    // Each case above returns; this only gives the function a value for an answer outside those
    // cases.
    return grpc::Status::OK;
}

grpc::Status LockService::Get_IsLocked(grpc::ServerContext*, const lc::Get_IsLocked_Parameters*,
                                       lc::Get_IsLocked_Responses* response) {
    response->mutable_islocked()->set_value(lock_.isLocked());
    return grpc::Status::OK;
}

grpc::Status LockService::Get_FCPAffectedByMetadata_LockIdentifier(
    grpc::ServerContext*, const lc::Get_FCPAffectedByMetadata_LockIdentifier_Parameters*,
    lc::Get_FCPAffectedByMetadata_LockIdentifier_Responses* response) {
    // Every command of the reader's feature.
    response->add_affectedcalls()->set_value(kAbsorbanceReader);
    response->add_affectedcalls()->set_value(kSimulationController);
    return grpc::Status::OK;
}

}  // namespace sila
