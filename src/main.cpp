// Program entry: builds the services, creates the one controller (which
// probes the serial ports and, in the first probe's pause, has the windows
// built), connects the windows, then runs the event loop.
#include <QApplication>
#include <memory>

#include "app/app_delegate.h"
#include "app/controller.h"
#include "program/archive_and_features.h"
#include "program/qt_platform.h"
#include "program/window_start.h"
#include "qtcore/modal_gate.h"
#include "qtcore/quit_signals.h"
#include "qtcore/translations.h"
#include "serial_qt/qt_port_registry.h"
#include "test_driver_qt/test_driver.h"
#include "ui_qt/windows/command_line.h"
#include "ui_qt/windows/outlet_windows.h"
#include "ui_qt/windows/window_state.h"

int main(int argc, char** argv) {
    // --help and --version need no display, bus or port.
    if (const auto status = ui_qt::answerCommandLine(argc, argv)) return *status;

    QApplication application(argc, argv);
    if (const auto status = program::describeApplication()) return *status;
    const qtcore::Translations translations = qtcore::installTranslations();
    QApplication::setApplicationDisplayName(QCoreApplication::translate("PlateReader", "Plate Reader"));

    // Built during the first probe's pause (below); the services that
    // belong to a window get it then.
    std::unique_ptr<ui_qt::OutletWindows> windows;
    program::QtPlatform services;
    ui_qt::WindowStates windowStates;
    program::ArchiveAndFeatures parts;
    services.pause.runDuringNextPause([&] { windows = program::buildWindows(parts, services, windowStates); });

    serial_qt::QtPortRegistry registry;
    app::AppDelegate delegate([] { QCoreApplication::quit(); });
    // As the Quit command: the main window closes, also during probing or
    // a pause, once the event loop runs.
    qtcore::QuitOnSignals quitOnSignals([&] {
        if (windows) return void(windows->mainWindow()->close());
        delegate.applicationShouldTerminate();
        QCoreApplication::quit();
    });

    // Probing happens here, before the event loop and before the windows
    // are connected; with no port to probe the windows are built after it.
    app::SerialPortDemoController controller(registry, services.platform);
    services.pause.runPendingWork();
    program::connectWindows(controller, *windows, parts, services, windowStates, delegate);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&registry] { registry.reportAllRemovedAtExit(); });

    test_driver_qt::TestDriver::startFromEnvironment(&application);
    windows->mainWindow()->show();
    const int status = application.exec();
    // What still waits for an alert that will not close (a port's news, say)
    // holds that port: it goes now, before the registry, not at the exit.
    qtcore::ModalGate::instance().discardHeld();
    return status;
}
