/*
 * Bundles pointers to toolkit services into one value that can be copied cheaply. Each pointer is
 * null until set, and the struct deletes none of them, so the services must outlive every copy in
 * use.
 */
#pragma once
// The toolkit services the controller calls besides the controls.
#include "ui/alerts.h"
#include "ui/clipboard.h"
#include "ui/console.h"
#include "ui/files.h"
#include "ui/notifications.h"
#include "ui/panels.h"
#include "ui/printer.h"
#include "ui/timing.h"

namespace app {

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
};

}  // namespace app
