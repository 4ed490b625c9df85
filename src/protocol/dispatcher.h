#pragma once
#include <string>

#include "link/port.h"
#include "core/host.h"

namespace protocol {

// Examines the whole reply buffer after a chunk with a carriage return,
// acts on at most one recognised reply and empties the buffer after every
// success reply; a fault reply stays in it.
void dispatchReply(std::string& buffer, serial::Port& port, core::Host& host);

}  // namespace protocol
