#pragma once
// Who asked for a read, as its archived record names it: the client's
// network address as the connection reports it, without its port (a new
// port for every connection says nothing about who). The lock identifier
// is a secret and never part of it.
#include <string>

#include "storage/archive.h"

namespace sila {

// "ipv4:10.0.4.9:53122" → "ipv4:10.0.4.9", "ipv6:[::1]:40100" → "ipv6:[::1]";
// anything else as it is.
std::string clientAddress(const std::string& peer);

// The server's own provenance with the client as the machine the read was
// asked from.
storage::Provenance clientProvenance(storage::Provenance server, const std::string& client);

}  // namespace sila
