/*
 * Declares the gRPC service that answers from a ServerIdentity it refers to but does not own. The
 * property getters share one signature pattern and are declared through a macro; the two calls
 * that use their parameters are written out.
 */
#pragma once
// SiLAService: who the server is and what it implements.
#include "SiLAService.grpc.pb.h"
#include "sila/server_identity.h"

namespace sila {

class SiLAServiceImpl : public sila2::org::silastandard::core::silaservice::v1::SiLAService::Service {
public:
    explicit SiLAServiceImpl(ServerIdentity& identity) : identity_(identity) {}

// SILA_PROPERTY(ServerName) declares Get_ServerName with Get_ServerName_Parameters and
// Get_ServerName_Responses. Because of override, a name the generated base class lacks fails to
// compile.
#define SILA_PROPERTY(Name)                                                                             \
    grpc::Status Get_##Name(grpc::ServerContext*,                                                       \
                            const sila2::org::silastandard::core::silaservice::v1::Get_##Name##_Parameters*, \
                            sila2::org::silastandard::core::silaservice::v1::Get_##Name##_Responses*) override;
    SILA_PROPERTY(ServerName)
    SILA_PROPERTY(ServerType)
    SILA_PROPERTY(ServerUUID)
    SILA_PROPERTY(ServerDescription)
    SILA_PROPERTY(ServerVersion)
    SILA_PROPERTY(ServerVendorURL)
    SILA_PROPERTY(ImplementedFeatures)
#undef SILA_PROPERTY
    grpc::Status GetFeatureDefinition(grpc::ServerContext*,
                                      const sila2::org::silastandard::core::silaservice::v1::GetFeatureDefinition_Parameters*,
                                      sila2::org::silastandard::core::silaservice::v1::GetFeatureDefinition_Responses*) override;
    grpc::Status SetServerName(grpc::ServerContext*,
                               const sila2::org::silastandard::core::silaservice::v1::SetServerName_Parameters*,
                               sila2::org::silastandard::core::silaservice::v1::SetServerName_Responses*) override;

private:
    // Must outlive the service. SilaServer declares identity_ before silaService_, and members are
    // destroyed in reverse order.
    ServerIdentity& identity_;
};

}  // namespace sila
