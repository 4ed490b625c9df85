// Arbitrary bytes, cut into arbitrary chunks, through the receive side, the
// reply dispatcher and the decoders of a controller that has adopted a
// reader. Nothing may crash or read past a buffer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/controller.h"
#include "app/run_variables.h"
#include "doubles/memory_port.h"
#include "doubles/memory_platform.h"
#include "doubles/memory_windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MyVariables::reset();
    auto reader = std::make_shared<serial::MemoryPort>("ttyUSB0");
    auto other = std::make_shared<serial::MemoryPort>("ttyUSB1");
    serial::MemoryPortRegistry registry;
    registry.ports = {other, reader};
    ui_memory::MemoryPlatform services;
    ui_memory::MemoryWindows windows;
    {
        app::SerialPortDemoController controller(registry, services.platform());
        controller.connectOutlets(windows.outlets());

        // The first byte picks the chunk sizes; chunks go to either port.
        const uint8_t pattern = size ? data[0] : 0;
        size_t at = size ? 1 : 0;
        int n = 0;
        while (at < size) {
            const size_t len = 1 + ((pattern >> (n % 8)) & 1 ? data[at] % 61 : data[at] % 1024);
            const std::string_view chunk(reinterpret_cast<const char*>(data + at), std::min(len, size - at));
            (n % 5 == 4 ? other : reader)->deliver(chunk);
            at += chunk.size();
            ++n;
            // Keep what the memory services record small across a long input.
            if (services.console.lines.size() > 256) services.console.lines.clear();
            if (services.alerts.shown.size() > 64) services.alerts.shown.clear();
        }
        if (n % 3 == 0) controller.Measure();
        if (n % 3 == 1) controller.doit();
    }
    MyVariables::reset();
    return 0;
}
