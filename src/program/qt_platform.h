#pragma once
// The window program's services, one of each, and the platform the
// controller is given over them. The alerts, panels and printer get their
// windows once the windows are built.
#include "core/platform.h"
#include "desktop_qt/dbus_notifications.h"
#include "program/start_up_pause.h"
#include "qtcore/console.h"
#include "core/system_files.h"
#include "qtcore/qt_layout_store.h"
#include "qtcore/reader_memory_file.h"
#include "qtcore/timing.h"
#include "ui_qt/printing/qt_printer.h"
#include "ui_qt/windows/qt_alerts.h"
#include "ui_qt/windows/qt_clipboard.h"
#include "ui_qt/windows/qt_panels.h"

namespace ui_qt {
class OutletWindows;
}

namespace program {

struct QtPlatform {
    QtPlatform();
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // Alerts over the main window, panels and printing over the results window.
    void attachWindows(const ui_qt::OutletWindows& windows);

    ui_qt::QtAlerts alerts;
    ui_qt::QtPanels panels;
    ui_qt::QtClipboard clipboard;
    ui_qt::QtPrinter printer;
    qtcore::QtTimers timers;
    qtcore::QtPause qtPause;
    StartUpPause pause{qtPause};
    qtcore::SystemClock clock;
    qtcore::StdoutConsole console;
    qtcore::ExitProcess process;
    desktop_qt::DbusNotifications notifications;
    core::SystemFiles files;
    qtcore::QtLayoutStore layouts;
    qtcore::ReaderMemoryFile readerMemory;
    core::Platform platform;
};

}  // namespace program
