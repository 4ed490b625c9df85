#pragma once
// Every memory service in one place, and the app::Platform that reaches them.
// The printer is not among them: set platform().printer where a test needs one.
#include "app/platform.h"
#include "ui/memory/memory_alerts.h"
#include "ui/memory/memory_clipboard.h"
#include "ui/memory/memory_console.h"
#include "ui/memory/memory_notifications.h"
#include "ui/memory/memory_panels.h"
#include "ui/memory/memory_timing.h"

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

    app::Platform platform() {
        app::Platform p;
        p.alerts = &alerts;
        p.panels = &panels;
        p.clipboard = &clipboard;
        p.timers = &timers;
        p.pause = &pause;
        p.clock = &clock;
        p.console = &console;
        p.process = &process;
        p.notifications = &notifications;
        return p;
    }
};

}  // namespace ui_memory
