/*
 * Turns the kinds of SiLA error into gRPC statuses and back. Each builder fills one branch of the
 * error message and hands it to carrying(), which serialises it into the status text;
 * decodeError() runs the same steps in reverse.
 */
#include "sila/sila_errors.h"

#include <QByteArray>

namespace sila {

namespace {
// Serialised protobuf can hold zero bytes and invalid UTF-8, which a status message cannot carry
// as text, hence Base64. The size is passed explicitly so that a zero byte does not cut the data
// short.
grpc::Status carrying(const sila2::org::silastandard::SiLAError& error) {
    const std::string bytes = error.SerializeAsString();
    const QByteArray text = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64();
    return grpc::Status(grpc::StatusCode::ABORTED, text.toStdString());
}
}  // namespace

grpc::Status validationError(const std::string& parameter, const std::string& message) {
    sila2::org::silastandard::SiLAError error;
    // The mutable_ accessor creates the branch and selects it; the second call returns the same
    // branch, so both fields end up together.
    error.mutable_validationerror()->set_parameter(parameter);
    error.mutable_validationerror()->set_message(message);
    return carrying(error);
}

grpc::Status definedError(const std::string& identifier, const std::string& message) {
    sila2::org::silastandard::SiLAError error;
    error.mutable_definedexecutionerror()->set_erroridentifier(identifier);
    error.mutable_definedexecutionerror()->set_message(message);
    return carrying(error);
}

grpc::Status undefinedError(const std::string& message) {
    sila2::org::silastandard::SiLAError error;
    error.mutable_undefinedexecutionerror()->set_message(message);
    return carrying(error);
}

grpc::Status frameworkError(sila2::org::silastandard::FrameworkError::ErrorType type, const std::string& message) {
    sila2::org::silastandard::SiLAError error;
    error.mutable_frameworkerror()->set_errortype(type);
    error.mutable_frameworkerror()->set_message(message);
    return carrying(error);
}

bool decodeError(const grpc::Status& status, sila2::org::silastandard::SiLAError& error) {
    // Another code, such as UNAVAILABLE from gRPC itself, carries plain text, so it is turned away
    // before any decoding.
    if (status.error_code() != grpc::StatusCode::ABORTED) return false;
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(status.error_message()));
    return error.ParseFromArray(bytes.constData(), static_cast<int>(bytes.size()));
}

}  // namespace sila
