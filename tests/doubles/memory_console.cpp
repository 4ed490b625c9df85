/*
 * Stores the exit status and count before calling onExit, which may throw.
 */
#include "doubles/memory_console.h"

namespace ui_memory {

void MemoryProcess::exit(int status) {
    exitStatus = status;
    ++exitCount;
    if (onExit) onExit(status);
}

}  // namespace ui_memory
