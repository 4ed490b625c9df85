/*
 * Reduces a gRPC peer text to the client's address and puts it into a provenance as the host,
 * unless it is empty.
 */
#include "sila/client_identity.h"

namespace sila {

std::string clientAddress(const std::string& peer) {
    const bool network = peer.rfind("ipv4:", 0) == 0 || peer.rfind("ipv6:", 0) == 0;
    const size_t colon = peer.rfind(':');
    if (!network || colon <= 5) return peer;
    const std::string port = peer.substr(colon + 1);
    // "ipv6:[::1]" without a port leaves "1]" here, so it stays whole.
    if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos) return peer;
    return peer.substr(0, colon);
}

storage::Provenance clientProvenance(storage::Provenance server, const std::string& client) {
    if (!client.empty()) server.host = client;
    return server;
}

}  // namespace sila
