#include "link/command_sender.h"

namespace serial {

void sendCommand(Port* port, const std::string& command, ui::Console& console, ui::Pause& pause) {
    const std::string wire = command + "\r";
    // A failed write shows only as the port's error line.
    if (port) (void)port->send(wire);
    console.line("<-" + command);
    pause.pause(kCommandPause);
}

}  // namespace serial
