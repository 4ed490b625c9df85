#pragma once
// The errors a call ends with: gRPC status ABORTED carrying, in Base64, the
// serialised error message the clients decode.
#include <grpcpp/support/status.h>
#include <string>

#include "SiLAFramework.pb.h"

namespace sila {

grpc::Status validationError(const std::string& parameter, const std::string& message);
// `identifier`: the error's fully qualified identifier.
grpc::Status definedError(const std::string& identifier, const std::string& message);
grpc::Status undefinedError(const std::string& message);
grpc::Status frameworkError(sila2::org::silastandard::FrameworkError::ErrorType type, const std::string& message);

// The error a status carries; false when it carries none.
bool decodeError(const grpc::Status& status, sila2::org::silastandard::SiLAError& error);

}  // namespace sila
