/*
 * Answers the calls that describe the server. The name and UUID come from the shared
 * ServerIdentity, the type, description, version and vendor URL are constants, and the feature
 * list and definitions come from the feature_ids functions. SetServerName is the one call here
 * that changes anything, and a later Get_ServerName reads the changed name from the same object.
 * None of these calls consults the server lock.
 */
#include "sila/silaservice_service.h"

#include "sila/feature_ids.h"
#include "sila/sila_errors.h"

namespace sila {

namespace ss = sila2::org::silastandard::core::silaservice::v1;

inline constexpr const char* kDescription =
    "A 96-well absorbance microplate reader with six filter positions: reads plates and series, moves the plate "
    "carrier, recalibrates. Every read is archived.";
inline constexpr const char* kVendorUrl = "https://platereader.org";

grpc::Status SiLAServiceImpl::Get_ServerName(grpc::ServerContext*, const ss::Get_ServerName_Parameters*,
                                             ss::Get_ServerName_Responses* r) {
    // name() returns a copy made under the identity's mutex, so a rename on another gRPC thread
    // cannot change the string while it is being put into the response.
    r->mutable_servername()->set_value(identity_.name());
    return grpc::Status::OK;
}

grpc::Status SiLAServiceImpl::Get_ServerType(grpc::ServerContext*, const ss::Get_ServerType_Parameters*,
                                             ss::Get_ServerType_Responses* r) {
    r->mutable_servertype()->set_value(ServerIdentity::kType);
    return grpc::Status::OK;
}

grpc::Status SiLAServiceImpl::Get_ServerUUID(grpc::ServerContext*, const ss::Get_ServerUUID_Parameters*,
                                             ss::Get_ServerUUID_Responses* r) {
    r->mutable_serveruuid()->set_value(identity_.uuid());
    return grpc::Status::OK;
}

grpc::Status SiLAServiceImpl::Get_ServerDescription(grpc::ServerContext*, const ss::Get_ServerDescription_Parameters*,
                                                    ss::Get_ServerDescription_Responses* r) {
    r->mutable_serverdescription()->set_value(kDescription);
    return grpc::Status::OK;
}

grpc::Status SiLAServiceImpl::Get_ServerVersion(grpc::ServerContext*, const ss::Get_ServerVersion_Parameters*,
                                                ss::Get_ServerVersion_Responses* r) {
    r->mutable_serverversion()->set_value(PLATEREADER_VERSION);
    return grpc::Status::OK;
}

grpc::Status SiLAServiceImpl::Get_ServerVendorURL(grpc::ServerContext*, const ss::Get_ServerVendorURL_Parameters*,
                                                  ss::Get_ServerVendorURL_Responses* r) {
    r->mutable_servervendorurl()->set_value(kVendorUrl);
    return grpc::Status::OK;
}

grpc::Status SiLAServiceImpl::Get_ImplementedFeatures(grpc::ServerContext*, const ss::Get_ImplementedFeatures_Parameters*,
                                                      ss::Get_ImplementedFeatures_Responses* r) {
    // Adds one wrapped string per feature, in the order implementedFeatures() gives them.
    for (const std::string& feature : implementedFeatures()) r->add_implementedfeatures()->set_value(feature);
    return grpc::Status::OK;
}

grpc::Status SiLAServiceImpl::GetFeatureDefinition(grpc::ServerContext*, const ss::GetFeatureDefinition_Parameters* p,
                                                   ss::GetFeatureDefinition_Responses* r) {
    // An empty definition stands for an unknown identifier: the client then gets the defined error
    // UnimplementedFeature with the identifier it asked for, not an empty document.
    const std::string xml = featureDefinition(p->featureidentifier().value());
    if (xml.empty())
        return definedError(errorId(kSiLAService, "UnimplementedFeature"),
                            "This server does not implement " + p->featureidentifier().value() + ".");
    r->mutable_featuredefinition()->set_value(xml);
    return grpc::Status::OK;
}

grpc::Status SiLAServiceImpl::SetServerName(grpc::ServerContext*, const ss::SetServerName_Parameters* p,
                                            ss::SetServerName_Responses*) {
    const std::string& name = p->servername().value();
    // Checked before the identity is touched, so a refused name leaves the current one in place. A
    // size() of 255 passes, 0 and 256 do not.
    if (name.empty() || name.size() > 255) return validationError("ServerName", "From 1 to 255 characters.");
    // setName() takes the new name into use before writing it. After this error Get_ServerName
    // therefore already returns the new name, though the file may still hold the old one for the
    // next start.
    if (!identity_.setName(name)) return undefinedError("The name is used but could not be kept.");
    return grpc::Status::OK;
}

}  // namespace sila
