#pragma once
#include <chrono>
#include <string>

#include "link/port.h"
#include "core/console.h"
#include "core/timing.h"

namespace serial {

// Half a second after every command, so the reader is never rushed.
inline constexpr std::chrono::microseconds kCommandPause{500000};

// Sends command + "\r" on the port (when there is one), logs "<-" + command
// and pauses the calling thread, also when nothing was sent.
void sendCommand(Port* port, const std::string& command, ui::Console& console, ui::Pause& pause);

}  // namespace serial
