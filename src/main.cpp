// Program entry: builds the windows and the services, creates the one
// controller (which probes the serial ports), then runs the event loop.
#include <QApplication>
#include <memory>

#include "app/app_delegate.h"
#include "app/controller.h"
#include "app/my_variables.h"
#include "link/qt/qt_port_registry.h"
#include "ui/qt/dbus_notifications.h"
#include "ui/qt/qt_alerts.h"
#include "ui/qt/qt_files.h"
#include "ui/qt/qt_panels.h"
#include "ui/qt/qt_printer.h"
#include "ui/qt/qt_services.h"
#include "ui/qt/qt_settings_store.h"
#include "ui/qt/qt_windows.h"
#include "ui/qt/test_driver.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("PlateReader");
    QApplication::setApplicationName("PlateReader");
    QApplication::setApplicationDisplayName("Plate Reader");
    QApplication::setQuitOnLastWindowClosed(false);

    MyVariables::setSettingsFactory([] { return std::make_unique<ui_qt::QtSettingsStore>(); });

    ui_qt::QtWindows windows;
    ui_qt::QtAlerts alerts(windows.mainWindow());
    ui_qt::QtPanels panels(windows.resultsWindow());
    ui_qt::QtClipboard clipboard;
    ui_qt::QtPrinter printer(windows.resultsWindow());
    ui_qt::QtTimers timers;
    ui_qt::QtPause pause;
    ui_qt::SystemClock clock;
    ui_qt::StdoutConsole console;
    ui_qt::ExitProcess process;
    ui_qt::DbusNotifications notifications;
    ui_qt::QtFiles files;

    app::Platform platform;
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

    serial_qt::QtPortRegistry registry;
    app::AppDelegate delegate([] { QCoreApplication::quit(); });

    // Probing happens here, before the event loop and before the windows
    // are connected.
    app::SerialPortDemoController controller(registry, platform);
    controller.connectOutlets(windows.outlets());
    windows.connectActions(controller);
    windows.onMainWindowClose = [&delegate] { delegate.windowShouldClose(); };
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&] {
        delegate.applicationWillTerminate();
        registry.reportAllRemovedAtExit();
    });

    ui_qt::TestDriver::startFromEnvironment(&application);
    windows.mainWindow()->show();
    return application.exec();
}
