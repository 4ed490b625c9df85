/*
 * Gathers the Qt services into the one core::Platform that the controller is given, as pointers to
 * members of the same object.
 */
#include "program/qt_platform.h"

#include "app/run_variables.h"
#include "qtcore/qt_settings_store.h"
#include "ui_qt/windows/outlet_windows.h"

namespace program {

QtPlatform::QtPlatform() {
    // Settings stores made by this factory use the `alerts` member, which has no window until
    // attachWindows().
    MyVariables::setSettingsFactory(qtcore::settingsStoreWithAlert(alerts));
    platform.alerts = &alerts;
    platform.panels = &panels;
    platform.clipboard = &clipboard;
    platform.printer = &printer;
    platform.timers = &timers;
    platform.pause = &pause;
    platform.clock = &clock;
    platform.console = &console;
    platform.process = &process;
    platform.notifications = &notifications;
    platform.files = &files;
    platform.readerMemory = &readerMemory;
    platform.layouts = &layouts;
}

void QtPlatform::attachWindows(const ui_qt::OutletWindows& windows) {
    // Assigned in place, so the addresses that platform took in the constructor stay good.
    alerts = ui_qt::QtAlerts(windows.mainWindow());
    panels = ui_qt::QtPanels(windows.resultsWindow());
    printer = ui_qt::QtPrinter(windows.resultsWindow());
}

}  // namespace program
