#pragma once
// The toolkit services the controller calls besides the controls.
#include "core/alerts.h"
#include "core/clipboard.h"
#include "core/console.h"
#include "core/files.h"
#include "core/layout_store.h"
#include "core/notifications.h"
#include "core/panels.h"
#include "core/printer.h"
#include "core/reader_memory.h"
#include "core/timing.h"

namespace core {

struct Platform {
    ui::Alerts* alerts = nullptr;
    ui::Panels* panels = nullptr;
    ui::Clipboard* clipboard = nullptr;
    ui::Printer* printer = nullptr;
    ui::Timers* timers = nullptr;
    ui::Pause* pause = nullptr;
    ui::Clock* clock = nullptr;
    ui::Console* console = nullptr;
    ui::Process* process = nullptr;
    ui::Notifications* notifications = nullptr;
    ui::Files* files = nullptr;
    core::ReaderMemory* readerMemory = nullptr;   // none: every port is probed in the system's order
    core::LayoutStore* layouts = nullptr;   // the saved plate layouts
};

}  // namespace core
