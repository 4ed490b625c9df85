#pragma once
// The server's TLS identity: a self-signed certificate and its key, made
// once (EC P-256, ten years, for this host's names and the loopback) and
// kept; the key readable by the owner only.
#include <string>

namespace sila {

struct Credentials {
    std::string certificatePem;
    std::string keyPem;
};

// Reads the pair at these paths, making it first when neither exists.
// False with a reason when it cannot be read or made.
bool loadOrMakeCertificate(const std::string& certificatePath, const std::string& keyPath, Credentials& out,
                           std::string& error);

// Reads an existing pair (given by the operator).
bool loadCertificate(const std::string& certificatePath, const std::string& keyPath, Credentials& out,
                     std::string& error);

}  // namespace sila
