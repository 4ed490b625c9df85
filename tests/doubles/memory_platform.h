#pragma once
// Every memory service in one place, and the core::Platform that reaches them.
// The printer is not among them: set platform().printer where a test needs one.
#include "core/platform.h"
#include "doubles/memory_alerts.h"
#include "doubles/memory_clipboard.h"
#include "doubles/memory_console.h"
#include "doubles/memory_notifications.h"
#include "doubles/memory_panels.h"
#include "doubles/memory_timing.h"

namespace ui_memory {

struct MemoryPlatform {
    MemoryAlerts alerts;
    MemoryPanels panels;
    MemoryClipboard clipboard;
    MemoryTimers timers;
    MemoryPause pause;
    MemoryClock clock;
    MemoryConsole console;
    MemoryProcess process;
    MemoryNotifications notifications;
    core::MemoryLayoutStore layouts;

    core::Platform platform() {
        core::Platform p;
        p.alerts = &alerts;
        p.panels = &panels;
        p.clipboard = &clipboard;
        p.timers = &timers;
        p.pause = &pause;
        p.clock = &clock;
        p.console = &console;
        p.process = &process;
        p.notifications = &notifications;
        p.layouts = &layouts;
        return p;
    }
};

}  // namespace ui_memory
