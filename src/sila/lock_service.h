#pragma once
// LockController: a client locks the server for its run.
#include <optional>
#include <string>

#include "LockController.grpc.pb.h"
#include "sila/server_lock.h"

namespace sila {

// The metadata key of the lock identifier.
inline constexpr const char* kLockMetadataKey = "sila-org.silastandard-core-lockcontroller-v1-metadata-lockidentifier-bin";

// The lock identifier a call carries, if any.
std::optional<std::string> lockIdentifier(const grpc::ServerContext& context);
// OK, or the error for a call the lock does not admit.
grpc::Status admitted(ServerLock& lock, const grpc::ServerContext& context);

class LockService : public sila2::org::silastandard::core::lockcontroller::v1::LockController::Service {
public:
    explicit LockService(ServerLock& lock) : lock_(lock) {}

    grpc::Status LockServer(grpc::ServerContext*, const sila2::org::silastandard::core::lockcontroller::v1::LockServer_Parameters*,
                            sila2::org::silastandard::core::lockcontroller::v1::LockServer_Responses*) override;
    grpc::Status UnlockServer(grpc::ServerContext*, const sila2::org::silastandard::core::lockcontroller::v1::UnlockServer_Parameters*,
                              sila2::org::silastandard::core::lockcontroller::v1::UnlockServer_Responses*) override;
    grpc::Status Get_IsLocked(grpc::ServerContext*, const sila2::org::silastandard::core::lockcontroller::v1::Get_IsLocked_Parameters*,
                              sila2::org::silastandard::core::lockcontroller::v1::Get_IsLocked_Responses*) override;
    grpc::Status Get_FCPAffectedByMetadata_LockIdentifier(
        grpc::ServerContext*, const sila2::org::silastandard::core::lockcontroller::v1::Get_FCPAffectedByMetadata_LockIdentifier_Parameters*,
        sila2::org::silastandard::core::lockcontroller::v1::Get_FCPAffectedByMetadata_LockIdentifier_Responses*) override;

private:
    ServerLock& lock_;
};

}  // namespace sila
